#pragma once

#include "contract/ContractSchedule.h"
#include "planner/rates/ClerkDataFile.h"

#include <QString>

#include <optional>
#include <vector>

// The 公积金 rates the clerk adds, kept beside the LPR quotes in the user's
// data folder: a small versioned JSON file, written whole or not at all,
// and never over a file it cannot read (ClerkDataFile).
namespace FundRateStore {

const ClerkDataFile &file();
QString filePath();

// The clerk's rows in date order; none when there is no file yet. A file
// that cannot be read gives its problem, naming the file, its cause and the
// name it will be kept under, and no rows.
std::vector<Contract::FundRate> loadRates(QString &problem);

// Replaces the file with `rows`; a file there that cannot be read is moved
// aside first, and its new path returned. Throws ClerkError with the cause
// when the rows cannot be written, leaving the old file as it was.
std::optional<QString> saveRates(const std::vector<Contract::FundRate> &rows);

} // namespace FundRateStore
