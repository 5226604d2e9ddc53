#pragma once

#include <QObject>

class QLineEdit;

// Qt's line edit measures its whole text on every paint (to centre it
// vertically), which for megabytes of pasted text takes a second or more. A
// blinking cursor repaints it twice a second and would keep the window busy
// for as long as the text has the focus; while a text that long has it, the
// cursor stands still instead. The application's flash time comes back when
// the focus or the text moves on.
class SteadyCursor : public QObject
{
    Q_OBJECT

public:
    static void install(QLineEdit *edit);

    // From here on a paint takes ten milliseconds and more.
    static constexpr qsizetype LongText = 100'000;

    ~SteadyCursor() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SteadyCursor(QLineEdit *edit);
    void follow(bool focused);

    QLineEdit *m_edit;
    bool m_holding = false;
    int m_flashTime = 0;
};
