#pragma once

#include <QLocale>

// Sets the program's default locale for one test and puts the old one back afterwards.
// QLocale::c() stands for a system that has only the C or POSIX locale installed.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_old); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_old;
};
