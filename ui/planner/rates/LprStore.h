#pragma once

#include "contract/ContractSchedule.h"
#include "planner/rates/ClerkDataFile.h"

#include <QString>

#include <optional>
#include <vector>

// The LPR quotes the clerk adds, kept for the next start in the user's data
// folder: a small versioned JSON file, written whole or not at all, and
// never over a file it cannot read (ClerkDataFile).
namespace LprStore {

const ClerkDataFile &file();
QString filePath();

// The clerk's quotes in date order; none when there is no file yet. A file
// that cannot be read gives its problem, naming the file, its cause and the
// name it will be kept under, and no quotes.
std::vector<Contract::LprQuote> loadQuotes(QString &problem);

// Replaces the file with `quotes`; a file there that cannot be read is
// moved aside first, and its new path returned. Throws ClerkError with the
// cause when the quotes cannot be written, leaving the old file as it was.
std::optional<QString> saveQuotes(const std::vector<Contract::LprQuote> &quotes);

} // namespace LprStore
