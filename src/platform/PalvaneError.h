#pragma once

#include <QString>

#include <exception>

// The program's one exception type. It carries the message shown to the user and the
// name of the kind of failure ("EDatabaseError", "EConvertError" ...), which the error
// boxes write after the message.
class EPalvaneError : public std::exception {
public:
    explicit EPalvaneError(const QString& message,
                           const QString& className = QStringLiteral("Exception"));

    const QString& Message() const { return m_message; }
    const QString& ClassName() const { return m_className; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_className;
    QByteArray m_what;
};
