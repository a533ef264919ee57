#pragma once

#include <QString>
#include <QTest>
#include <QWebEnginePage>

#include <functional>

// The page's text once it holds what the test waits for: a long list's parts are laid out,
// and so have text, only after the page is shown. The last text read when time runs out.
inline QString PageTextOnceItHas(QWebEnginePage* page,
                                 const std::function<bool(const QString&)>& wanted,
                                 int timeoutMs = 10000) {
    QString text;
    (void)QTest::qWaitFor(
        [&] {
            page->toPlainText([&](const QString& t) { text = t; });
            QTest::qWait(50);
            return wanted(text);
        },
        timeoutMs);
    return text;
}
