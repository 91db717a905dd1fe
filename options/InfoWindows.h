#pragma once
// The help window and the About window, each at most once.
#include <QWidget>

class helpwin : public QWidget {
    Q_OBJECT
public:
    static helpwin* get();  // the open instance, or a new one, which shows itself
    helpwin();
    ~helpwin() override;
    void Show();            // not modal; brings it to the front
};

class about : public QWidget {
    Q_OBJECT
public:
    static about* get();
    about();
    ~about() override;
    void Show();
};
