#include "reports/DocumentTemplate.h"

#include <QRegularExpression>

QString TDocumentTemplate::Names() const {
    return Line.size() > 11 ? Line.mid(11) : QString();
}

QString TDocumentTemplate::Folder() const {
    const QString names = Names();
    const qsizetype slash = names.indexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : names.left(slash);
}

QString TDocumentTemplate::FileName() const {
    const QString names = Names();
    return names.mid(names.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString TDocumentTemplate::DisplayName() const {
    return FileName().remove(QStringLiteral(".xsl"), Qt::CaseInsensitive);
}

QString TDocumentTemplate::DateText() const {
    return Line.left(10);
}

QDate TDocumentTemplate::ListDate() const {
    if (!HasDate())
        return {};
    const QString text = Line.toLower();
    return QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
}

QString TDocumentTemplate::RelativePath() const {
    const QString folder = Folder();
    return folder.isEmpty() ? FileName() : folder + QLatin1Char('/') + FileName();
}

bool TDocumentTemplate::IsSafe() const {
    const QStringList parts = Names().split(QLatin1Char('\\'));
    if (parts.size() > 2)
        return false;
    static const QRegularExpression bad(QStringLiteral("[/:*?\"<>|\\x00-\\x1f\\x7f]"));
    for (const QString& part : parts) {
        if (part.isEmpty() || part.trimmed() != part || part == QLatin1String(".") ||
            part.contains(QLatin1String("..")) || part.contains(bad))
            return false;
    }
    const QString file = parts.constLast();
    return file.size() > 4 && file.endsWith(QLatin1String(".xsl"), Qt::CaseInsensitive);
}
