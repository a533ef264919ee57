/*
 * Turns the stop reason into a user message, rounding limits up: 1500 ms reads as 2 seconds and
 * 1.5 MB as 2 MB.
 */
#include "platform/XmlRunControl.h"

QString TXmlRunControl::StopMessage() const {
    switch (Stopped()) {
    case TStop::Cancelled:
        return QStringLiteral("The document was cancelled.");
    case TStop::TimeLimit:
        return QStringLiteral("The document took longer than %1 seconds and was stopped.")
            .arg((m_timeLimitMs + 999) / 1000);
    case TStop::OutputLimit:
        return QStringLiteral("The document grew beyond %1 MB and was stopped.")
            .arg((m_outputLimit + 1024 * 1024 - 1) / (1024 * 1024));
    case TStop::None:
        break;
    }
    return {};
}
