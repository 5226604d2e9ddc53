#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A fixed-layout report in sections, for PagedReportLayout to put on pages:
// every page starts with the title, the customer line and "第 n 页／共 m 页",
// and a section's column header is repeated at the top of every page the
// section goes on to.
struct PagedReport
{
    struct Section
    {
        QStringList heading;      // once, where the section starts
        QStringList columnHeader; // under the heading, and again on every later page
        QStringList lines;
        bool newPage = true; // starts on a page of its own
    };

    QString title;    // as printed, indent included
    QString customer; // "客户：张三" as printed, or empty for no such line
    std::vector<Section> sections;

    // The sections' lines one after the other, without the page heads.
    QStringList lines() const
    {
        QStringList all;
        for (const Section &section : sections)
            all << section.heading << section.columnHeader << section.lines;
        return all;
    }
};
