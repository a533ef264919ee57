/*
 * Checks how failures in event handling reach the user. TPalvaneApplication::Guarded runs a call,
 * catches what the call throws, and shows a critical message with the exception's text; the test
 * expects it to return false in that case. TMessageRecorder collects every message shown while it
 * is alive, so each test counts them afterwards. TMessageDialogs::ShowError is checked for how it
 * builds its text from a context line and a program error.
 */
#include "ShellTestSupport.h"

#include "platform/PalvaneError.h"
#include "shell/MessageDialogs.h"
#include "shell/PalvaneApplication.h"

#include <QApplication>
#include <QEvent>

#include <stdexcept>

namespace {

// An event handler that fails, as a form's handler does when the database fails.
class TFailingObject : public QObject {
public:
    // Selects which exception kind the next User event throws, so that both a standard exception
    // and a program error are tried.
    bool throwStd = false;
    int handled = 0;
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            ++handled;
            if (throwStd)
                throw std::runtime_error("disk full");
            throw EPalvaneError("no such table: tblPlayer", "EDatabaseError");
        }
        return QObject::event(event);
    }
};

TEST(ErrorHandling, ExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    TMessageRecorder messages;
    TFailingObject failing;
    // Each round sends a fresh User event, and each failure is expected to add exactly one
    // message, giving two in all.
    for (bool throwStd : {false, true}) {
        failing.throwStd = throwStd;
        QEvent event(QEvent::User);
        const bool result = TPalvaneApplication::Guarded(
            [&] { return QCoreApplication::instance()->notify(&failing, &event); });
        EXPECT_FALSE(result);
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages.shown[0].text, "no such table: tblPlayer");
    EXPECT_EQ(messages.shown[1].text, "disk full");
    EXPECT_EQ(failing.handled, 2);

    // Later events are delivered normally.
    QObject fine;
    QEvent later(QEvent::User);
    EXPECT_NO_THROW(TPalvaneApplication::Guarded(
        [&] { return QCoreApplication::instance()->notify(&fine, &later); }));
    // The count stays at two, so a handled event after the failures shows nothing more.
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(ErrorHandling, FormErrorTextIsContextMessageAndClassName) {
    TMessageRecorder messages;
    // The text is expected to be the context line, a line break, then the error's message and its
    // class name joined by a space.
    TMessageDialogs::ShowError("Could not save the player.",
                               EPalvaneError("database is locked", "EDatabaseError"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Could not save the player.\ndatabase is locked EDatabaseError");
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
}

} // namespace
