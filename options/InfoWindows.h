#pragma once
// The help window and the About window, each at most once. Asking for one
// gives the open window, or makes a new one, which shows itself.
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class helpwin : public QWidget {
    Q_OBJECT
public:
    static helpwin* get();
    // The open instance or nullptr (never creates one).
    static helpwin* current();
    helpwin();
    ~helpwin() override;
    void Show();  // not modal; brings it to the front

    QTextEdit* TextArea1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class about : public QWidget {
    Q_OBJECT
public:
    static about* get();
    static about* current();
    about();
    ~about() override;
    void Show();

    QLabel* Label1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    // "Help": shows the help window, then closes this window.
    void PushButton1_Action();
    // The label's five lines as stored (carriage returns between them).
    static QString labelText();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
