#pragma once

#include "ContractSchedule.h"

#include <QString>

#include <vector>

// The 公积金 rates the clerk adds, kept beside the LPR quotes in the user's
// data folder: a small versioned JSON file, written whole or not at all.
namespace FundRateStore {

QString filePath();

// The clerk's rows in date order; none when there is no file yet. A file
// that cannot be read gives its problem, naming the file, and no rows.
std::vector<Contract::FundRate> loadRates(QString &problem);

// Replaces the file with `rows`; throws std::runtime_error with the reason
// when it cannot be written, leaving the old file as it was.
void saveRates(const std::vector<Contract::FundRate> &rows);

} // namespace FundRateStore
