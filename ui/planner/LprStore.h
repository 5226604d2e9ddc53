#pragma once

#include "ContractSchedule.h"

#include <QString>

#include <vector>

// The LPR quotes the clerk adds, kept for the next start in the user's data
// folder (the only file the program writes on its own): a small versioned
// JSON file, written whole or not at all.
namespace LprStore {

QString filePath();

// The clerk's quotes in date order; none when there is no file yet. A file
// that cannot be read gives its problem, naming the file, and no quotes.
std::vector<Contract::LprQuote> loadQuotes(QString &problem);

// Replaces the file with `quotes`; throws std::runtime_error with the
// reason when it cannot be written, leaving the old file as it was.
void saveQuotes(const std::vector<Contract::LprQuote> &quotes);

} // namespace LprStore
