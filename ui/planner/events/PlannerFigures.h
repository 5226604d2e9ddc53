#pragma once

#include "DisplayText.h"
#include "ScheduleReport.h"
#include "base/Extended.h"
#include "base/TypedInput.h"
#include "contract/ContractPlan.h"

#include <QString>

#include <string>

// A figure typed into the planner's boxes and events cells, as its engines
// read it: the plain text TypedInput::plainFigure gives ("90万" is "900000",
// "4.9%" is "4.9"), with the locale's decimal separator; empty where it is
// none, which every reader refuses.
inline std::string PlainFigure(const QString &typed, TypedInput::Figure figure)
{
    return TypedInput::plainFigure(typed.toStdString(), figure, LocaleDecimalSeparator())
        .value_or(std::string());
}

// The same for 按期试算's engine, NaN where it is none: its checks refuse it.
inline Extended FigureOrNaN(const QString &typed, TypedInput::Figure figure)
{
    return TypedNumberOrNaN(QString::fromStdString(PlainFigure(typed, figure)));
}

// A typed figure as the customer's copy writes it, read as the engines read
// it: an amount "100000.00" (yuan), a rate "4.20%", 加点 "60BP"; the plain
// figure with its unit where it has more decimals than these take.
inline QString CopyFigure(const QString &typed, TypedInput::Figure figure)
{
    const std::string separator = LocaleDecimalSeparator();
    const std::string plain = PlainFigure(typed, figure);
    std::optional<std::string> shown;
    if (figure == TypedInput::Figure::Amount) {
        if (const std::optional<Contract::Cents> cents = ContractPlan::ReadCents(plain, separator))
            shown = CentsText(*cents, separator);
    } else if (figure == TypedInput::Figure::Percent) {
        if (const std::optional<Contract::RateUnits> rate =
                ContractPlan::ReadPercent(plain, separator))
            shown = ContractPlan::RateText(*rate);
    } else if (const std::optional<Contract::RateUnits> spread =
                   ContractPlan::ReadBasisPoints(plain, separator)) {
        shown = ContractPlan::BasisPointsText(*spread);
    }
    if (shown)
        return QString::fromStdString(*shown);
    const QString unit = figure == TypedInput::Figure::Percent       ? QStringLiteral("%")
                         : figure == TypedInput::Figure::BasisPoints ? QStringLiteral("BP")
                                                                     : QString();
    return plain.empty() ? StrippedText(typed) : QString::fromStdString(plain) + unit;
}
