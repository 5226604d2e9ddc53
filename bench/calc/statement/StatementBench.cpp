#include "reconcile/RuleSearch.h"
#include "statement/StatementReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iconv.h>
#include <random>
#include <sys/resource.h>

using namespace Reconcile;
using namespace std::chrono;

namespace {

// 900 000 over 30 years at 4.90 %, with ten events spread over the years:
// five rate changes in the middle of their months and five prepayments.
LoanPlan thirtyYears()
{
    LoanPlan plan;
    plan.loan.principal = 90000000;
    plan.loan.rate = 49000;
    plan.loan.periods = 360;
    plan.loan.disbursed = 2021y / 7 / 27;
    plan.loan.firstDue = 2021y / 8 / 27;
    plan.rateChanges = {{2023y / 1 / 1, 46500},
                        {2026y / 1 / 1, 44000},
                        {2030y / 1 / 1, 42000},
                        {2036y / 1 / 1, 45000},
                        {2042y / 1 / 1, 41000}};
    plan.prepayments = {{2022y / 6 / 15, 5000000},
                        {2025y / 3 / 5, 8000000},
                        {2029y / 8 / 10, 6000000},
                        {2034y / 2 / 9, 3000000},
                        {2040y / 11 / 2, 2000000}};
    return plan;
}

// The same loan as its bank posted it, under other choices than the defaults.
LoanPlan asPosted()
{
    LoanPlan plan = thirtyYears();
    plan.loan.rounding.instalment = Contract::InstalmentRounding::HalfUp;
    plan.rateChanges[1].recompute = Contract::Recompute::WithPeriodInterest;
    plan.rateChanges[3].fromNextInstalment = true;
    plan.prepayments[4].adjust = Contract::Adjust::ShortenTerm;
    plan.prepayments[3].recompute = Contract::Recompute::FromPeriodStart;
    return plan;
}

BankStatement statementOf(const LoanPlan &plan)
{
    BankStatement statement;
    for (const Contract::Posting &posting :
         Contract::schedule(plan.loan, plan.rateChanges, plan.prepayments).rows) {
        StatementRow row;
        row.date = posting.date;
        row.kind =
            posting.kind == Contract::Kind::Prepayment ? RowKind::Prepayment : RowKind::Instalment;
        row.payment = posting.payment, row.principal = posting.principal;
        row.interest = posting.interest, row.balance = posting.balance;
        statement.rows.push_back(row);
    }
    return statement;
}

std::string money(Cents cents)
{
    // With thousands separators, as banks' pages show them.
    const std::string plain = CentsText(cents);
    const std::size_t whole = plain.find('.');
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && i < whole && (whole - i) % 3 == 0)
            grouped += ',';
        grouped += plain[i];
    }
    return grouped;
}

std::string statementText(char separator)
{
    std::string text = std::string("还款日期") + separator + "应还金额（元）" + separator +
                       "归还本金" + separator + "归还利息" + separator + "剩余本金" + separator +
                       "摘要\n";
    for (const StatementRow &row : statementOf(thirtyYears()).rows) {
        char day[16];
        std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(row.date.year()),
                      static_cast<unsigned>(row.date.month()),
                      static_cast<unsigned>(row.date.day()));
        const auto cell = [&](Cents cents) {
            std::string cell = money(cents);
            if (separator == ',')
                cell = '"' + std::move(cell) + '"';
            return cell;
        };
        text += std::string(day) + separator + cell(*row.payment) + separator +
                cell(*row.principal) + separator + cell(*row.interest) + separator +
                cell(*row.balance) + separator + "正常还款\n";
    }
    return text;
}

std::string toGb18030(const std::string &utf8)
{
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    std::string out(utf8.size() * 2, '\0');
    char *in = const_cast<char *>(utf8.data()), *to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

void BM_ReadPastedStatement(benchmark::State &state)
{
    const std::string text = statementText('\t');
    for (auto _ : state) {
        const StatementReading reading = readStatementText(text);
        if (!reading.statement || reading.statement->rows.size() < 360)
            state.SkipWithError(reading.message.c_str());
        benchmark::DoNotOptimize(reading.statement);
    }
}
BENCHMARK(BM_ReadPastedStatement)->Name("ReadStatement365Pasted")->Unit(benchmark::kMicrosecond);

void BM_ReadGb18030Csv(benchmark::State &state)
{
    const std::string bytes = toGb18030(statementText(','));
    for (auto _ : state) {
        const StatementReading reading = readStatementBytes(bytes);
        if (!reading.statement || reading.statement->rows.size() < 360)
            state.SkipWithError(reading.message.c_str());
        benchmark::DoNotOptimize(reading.statement);
    }
}
BENCHMARK(BM_ReadGb18030Csv)->Name("ReadStatement365Gb18030Csv")->Unit(benchmark::kMicrosecond);

// A 17 KB workbook of 32 sheets, each declaring 65 536 × 256 cells and
// holding a few, the last a statement: read in its child process by the
// cells present. childPeakMB is the largest the reading child grew.
void BM_ReadDeclaredLargeXls(benchmark::State &state)
{
    const std::string path = std::string(MIVO_TEST_DATA_DIR) + "/declared-large.xls";
    for (auto _ : state) {
        const StatementReading reading = readStatementFile(path);
        if (!reading.statement)
            state.SkipWithError(reading.message.c_str());
        benchmark::DoNotOptimize(reading.statement);
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["childPeakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_ReadDeclaredLargeXls)
    ->Name("ReadXls32SheetsDeclared65536x256")
    ->Unit(benchmark::kMillisecond);

// 识别规则 over the whole 30 years: the five choices found from the
// defaults; then the same statement with its last interest a cent off, which
// nothing reproduces.
void BM_FindRules(benchmark::State &state)
{
    const LoanPlan plan = thirtyYears();
    const LoanPlan posted = asPosted();
    BankStatement statement = statementOf(posted);
    if (state.range(0) != 0) {
        *statement.rows.back().interest += 1;
        *statement.rows.back().payment += 1;
    }
    int schedules = 0;
    for (auto _ : state) {
        const RuleSearchResult found = findRules(plan, statement);
        if (found.reproduced != (state.range(0) == 0))
            state.SkipWithError("unexpected outcome");
        schedules = found.schedulesRun;
    }
    state.counters["rows"] = static_cast<double>(statement.rows.size());
    state.counters["schedules"] = schedules;
}
BENCHMARK(BM_FindRules)
    ->Name("FindRules356Rows10Events/unreproducible")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// `events` rate changes and prepayments over the whole term, every fifth on
// the day of the one before, each with options drawn at random as the bank
// might have posted them; the statement is the whole schedule.
struct Posted
{
    LoanPlan plan, posted;
};

void drawChoices(Posted &p, unsigned seed);

Posted manyEvents(Contract::RateUnits rate, int periods, int events)
{
    Posted p;
    LoanPlan &plan = p.plan;
    plan.loan.principal = 150000000;
    plan.loan.rate = rate;
    plan.loan.periods = periods;
    plan.loan.disbursed = 2021y / 7 / 27;
    plan.loan.firstDue = 2021y / 8 / 27;
    const int step = (periods - 12) / events;
    year_month_day day = 2021y / 9 / 10;
    for (int e = 0; e < events; ++e) {
        if (e % 5 != 4)
            day = year_month_day{sys_days{2021y / 9 / 10} + days{step * 30 * e + 7 * (e % 3)}};
        if (e % 2 == 0)
            plan.rateChanges.push_back({day, rate - 1500 * (e % 3 + 1) + 500 * (e % 4)});
        else
            plan.prepayments.push_back({day, 100000 + 3700 * e});
    }
    drawChoices(p, static_cast<unsigned>(rate + events));
    // A 缩短期限 that pays the loan off before a later prepayment is a plan
    // the engine refuses: the earliest becomes 减少月供 until none does.
    for (Contract::Prepayment &prepayment : p.posted.prepayments) {
        if (!Contract::check(p.posted.loan, p.posted.rateChanges, p.posted.prepayments))
            break;
        prepayment.adjust = Contract::Adjust::LowerInstalment;
    }
    return p;
}

void drawChoices(Posted &p, unsigned seed)
{
    p.posted = p.plan;
    std::mt19937 random(seed);
    p.posted.loan.rounding.interest = Contract::InterestRounding::HalfUp;
    for (Contract::RateChange &change : p.posted.rateChanges) {
        change.fromNextInstalment = random() % 3 == 0;
        change.recompute = random() % 2 ? Contract::Recompute::WithPeriodInterest
                                        : Contract::Recompute::FromPeriodStart;
    }
    for (Contract::Prepayment &prepayment : p.posted.prepayments) {
        prepayment.adjust =
            random() % 2 ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        prepayment.recompute = random() % 2 ? Contract::Recompute::WithPeriodInterest
                                            : Contract::Recompute::FromPeriodStart;
    }
}

// 识别规则 at the sizes and rates a clerk may meet: 30 years with 10 events,
// 999 periods with 50, at 4.9 % and at the highest rate the contract takes.
void BM_FindRulesOfManyEvents(benchmark::State &state)
{
    const Posted p = manyEvents(static_cast<Contract::RateUnits>(state.range(0)),
                                static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (auto problem = Contract::check(p.posted.loan, p.posted.rateChanges, p.posted.prepayments)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    const BankStatement statement = statementOf(p.posted);
    int schedules = 0;
    for (auto _ : state) {
        const RuleSearchResult found = findRules(p.plan, statement);
        if (!found.reproduced)
            state.SkipWithError("not reproduced");
        schedules = found.schedulesRun;
    }
    state.counters["rows"] = static_cast<double>(statement.rows.size());
    state.counters["schedules"] = schedules;
}
BENCHMARK(BM_FindRulesOfManyEvents)
    ->Name("FindRules/rate/periods/events")
    ->Args({49000, 360, 10})
    ->Args({999999, 360, 10})
    ->Args({49000, 999, 50})
    ->Args({999999, 999, 50})
    ->Unit(benchmark::kMillisecond);

// Six events on one day at 99.9999 %: three rate changes and three
// prepayments, the options of all but the last overridden by it, so that
// many combinations post alike.
void BM_FindRulesOfOneDay(benchmark::State &state)
{
    Posted p;
    LoanPlan &plan = p.plan;
    plan.loan.principal = 90000000;
    plan.loan.rate = 999999;
    plan.loan.periods = 360;
    plan.loan.disbursed = 2021y / 7 / 27;
    plan.loan.firstDue = 2021y / 8 / 27;
    for (int e = 0; e < 3; ++e) {
        plan.rateChanges.push_back({2022y / 3 / 15, 999999 - 10000 * (e + 1)});
        plan.prepayments.push_back({2022y / 3 / 15, 200000 + 10000 * e});
    }
    drawChoices(p, 6);
    const BankStatement statement = statementOf(p.posted);
    int schedules = 0;
    for (auto _ : state) {
        const RuleSearchResult found = findRules(plan, statement);
        if (!found.reproduced)
            state.SkipWithError("not reproduced");
        schedules = found.schedulesRun;
    }
    state.counters["rows"] = static_cast<double>(statement.rows.size());
    state.counters["schedules"] = schedules;
}
BENCHMARK(BM_FindRulesOfOneDay)
    ->Name("FindRules360Periods6EventsOnOneDayAt99.9999%")
    ->Unit(benchmark::kMillisecond);

} // namespace
