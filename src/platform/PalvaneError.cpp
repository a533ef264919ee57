/*
 * Keeps the message as UTF-8 as well, so what() returns bytes that live as long as the exception
 * object.
 */
#include "platform/PalvaneError.h"

EPalvaneError::EPalvaneError(const QString& message, const QString& className)
    : m_message(message), m_className(className), m_what(message.toUtf8()) {}
