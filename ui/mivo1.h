#pragma once

#include "ScheduleExporter.h"

#include <QWidget>

class DateTimePicker;
class LabeledEdit;
class QFrame;
class QLabel;
class QPushButton;
class PlannerWindow;
class RadioGroup;
class RichEdit;
class SpinEdit;
class StringGrid;

// The program's one window: inputs on the panel to the left, the schedule as
// a grid or as a report to the right.
class Tfrm_mivo : public QWidget
{
    Q_OBJECT

public:
    explicit Tfrm_mivo(QWidget *parent = nullptr);

    // The window's controls, as placed.
    QFrame *Panel1;
    QFrame *Bevel1;
    StringGrid *StringGrid1;
    QPushButton *Button1;
    QPushButton *Button3;
    LabeledEdit *LabeledEdit1;
    DateTimePicker *DateTimePicker1;
    LabeledEdit *LabeledEdit2;
    SpinEdit *SpinEdit1;
    QLabel *Label1;
    QLabel *Label2;
    RadioGroup *RadioGroup1;
    QLabel *Label3;
    QPushButton *Button2;
    RichEdit *RichEdit1;

    // Beyond the counter's original controls.
    QPushButton *ExportButton;
    QPushButton *PlanButton;
    // The planner, once opened.
    PlannerWindow *Planner = nullptr;

    void Button1Click();
    void Button3Click();
    void FormCreate();
    void Button2Click();

    // The calculated schedule as "导出…" writes it in `format`.
    ScheduleExporter::Content exportContent(ScheduleExporter::Format format) const;

    static constexpr int PanelWidth = 225;
    static constexpr int MinimumOutputWidth = 120;
    // Below "退出", the panel's lowest control.
    static constexpr int MinimumClientHeight = 344 + 25 + 12;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool CheckAndCalc();
    void FillGrid();
    void BuildReport();

    void createOutputArea();
    void createPanelControls();
    void setTabOrders();
    void connectButtons();
    void layOutClientArea();
    void openPlanner();
    void exportSchedule();
    void fitOnScreen();

    bool m_focusShown = false;
};
