#pragma once

#include <QApplication>

// The application object. Its notify is the program's default error handler: an
// exception that escapes an event handler is shown in a box captioned "Palvane" with a
// stop icon, and the program goes on.
class TPalvaneApplication : public QApplication {
    Q_OBJECT
public:
    TPalvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the delivery of one event, catching and showing what it throws (false then).
    // A template, as notify runs for every event of the program.
    template <typename Deliver> static bool Guarded(Deliver&& deliver) {
        try {
            return deliver();
        } catch (...) {
            ShowCurrentException();
        }
        return false;
    }

private:
    // Shows the exception being handled; only valid inside a catch block.
    static void ShowCurrentException();
};
