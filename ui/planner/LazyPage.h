#pragma once

#include <QWidget>

#include <functional>

// A tab's page that is made the first time it is shown or asked for. The
// planner opens with only what it shows: its other tabs cost nothing to
// build, polish or lay out until the clerk turns to them.
class LazyPage : public QWidget
{
public:
    // `make` builds the page as a child of the widget it is given.
    LazyPage(std::function<QWidget *(QWidget *parent)> make, QWidget *parent);

    // Builds the page if it is not built yet.
    void build();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<QWidget *(QWidget *parent)> m_make;
};
