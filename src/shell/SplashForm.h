#pragma once

#include <QWidget>

class QLabel;

// The start-up window: a picture and one line telling what is being set up.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    ~TSplashForm() override;

    // The process-wide splash window: created by start-up, freed on the main window's
    // first show. Free and ShowStatus do nothing when there is none.
    static TSplashForm* Create();
    static TSplashForm* Instance();
    static void Free();
    static void ShowStatus(const QString& text);

    // Shows the text at once (paints and lets pending events through).
    void SetStatus(const QString& text);
    QString Status() const;

    QLabel* StatusLabel = nullptr;
};
