#pragma once

#include "DisplayText.h"
#include "base/Extended.h"
#include "base/TypedInput.h"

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
