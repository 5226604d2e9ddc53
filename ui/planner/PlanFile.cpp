/*
 * Writes a plan's inputs to JSON and reads them back, checking types and ranges. toJson() nests
 * one object for each of the two ways of reckoning, built by PeriodsJson() and ContractJson();
 * fromJson() checks size, syntax, format and version, then has ReadPeriods() and ReadContract()
 * rebuild the inputs through small typed readers. These throw Broken at the first wrong field,
 * which fromJson() turns into a message without a state. A new field needs a key on the writing
 * side, a reader with its range, a name in FieldNames, and a default if plans saved without it
 * must still open.
 */
#include "planner/PlanFile.h"

#include "ReadErrorText.h"
#include "base/LoanRules.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventCells.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>
#include <utility>

namespace PlanFile {

namespace {

const QString Format = QStringLiteral("mivo-plan");
constexpr int Version = 1;
// Far beyond any plan a clerk makes; a larger file is not one of ours.
constexpr qsizetype MaxBytes = 4 << 20;
// Array() applies this to each list it reads, the loans, penalties and repricing choices included.
constexpr qsizetype MaxEvents = 2000;

// A field that is not what a plan holds: the reading stops with its words.
struct Broken : std::runtime_error
{
    // what() carries the words as UTF-8, and fromJson() turns them back with fromStdString().
    explicit Broken(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// An invalid date becomes an empty string, which Day() refuses when the plan is read again.
QString Iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Amounts and rates go out as strings, not as JSON numbers, so reading gives back the same
// characters.
QJsonObject PeriodsJson(const PeriodInputs &p)
{
    QJsonArray events;
    for (const PeriodEventsModel::Event &e : p.events) {
        // The kind is saved as its number, which makes the order of the enum's values part of the
        // file format: reordering them would turn the events of saved plans into others.
        events.append(QJsonObject{{QStringLiteral("kind"), int(e.kind)},
                                  {QStringLiteral("loan"), e.loan},
                                  {QStringLiteral("afterPeriod"), e.afterPeriod},
                                  {QStringLiteral("amount"), e.amount},
                                  {QStringLiteral("choice"), e.choice},
                                  {QStringLiteral("everyPeriods"), e.everyPeriods},
                                  {QStringLiteral("count"), e.count}});
    }
    QJsonArray penalties;
    // No loan number is saved with a penalty. Its place in the list says which loan it belongs to,
    // and ReadPeriods() relies on that order.
    for (const PeriodPenaltyFields::Inputs &l : p.penalties) {
        penalties.append(QJsonObject{{QStringLiteral("kind"), l.kind},
                                     {QStringLiteral("percent"), l.percent},
                                     {QStringLiteral("months"), l.months},
                                     {QStringLiteral("within"), l.within},
                                     {QStringLiteral("minimum"), l.minimum}});
    }
    return {{QStringLiteral("commercialPrincipal"), p.commercialPrincipal},
            {QStringLiteral("commercialRate"), p.commercialRate},
            {QStringLiteral("fundPrincipal"), p.fundPrincipal},
            {QStringLiteral("fundRate"), p.fundRate},
            {QStringLiteral("startDate"), Iso(p.startDate)},
            {QStringLiteral("periodCount"), p.periodCount},
            {QStringLiteral("repayMethod"), p.repayMethod},
            {QStringLiteral("events"), events},
            {QStringLiteral("penalties"), penalties}};
}

// Choices between two values are saved as flags named after one of them, and the reader turns
// false into the other: LowerInstalment for shortenTerm, FromPeriodStart for withPeriodInterest. A
// third value of either enum would be lost here.
QJsonObject ContractJson(const ContractInputs &c)
{
    QJsonArray loans;
    for (const ContractLoanInputs &l : c.loans) {
        // As with the penalties, a loan is known by its place in the list; ReadContractLoan() even
        // allows the second one a wider range.
        loans.append(QJsonObject{{QStringLiteral("principal"), l.principal},
                                 {QStringLiteral("rateMode"), l.rateMode},
                                 {QStringLiteral("rate"), l.rate},
                                 {QStringLiteral("spread"), l.spread},
                                 {QStringLiteral("repricing"), l.repricing},
                                 {QStringLiteral("disbursed"), Iso(l.disbursed)},
                                 {QStringLiteral("firstDue"), Iso(l.firstDue)},
                                 {QStringLiteral("tenor"), l.tenor},
                                 {QStringLiteral("home"), l.home},
                                 {QStringLiteral("penalty"), l.penalty},
                                 {QStringLiteral("penaltyPercent"), l.penaltyPercent},
                                 {QStringLiteral("penaltyMonths"), l.penaltyMonths},
                                 {QStringLiteral("penaltyWithin"), l.penaltyWithin},
                                 {QStringLiteral("penaltyMinimum"), l.penaltyMinimum}});
    }
    QJsonArray events;
    for (const ContractEventsModel::Event &e : c.events) {
        events.append(
            QJsonObject{{QStringLiteral("kind"), int(e.kind)},
                        {QStringLiteral("loan"), e.loan},
                        {QStringLiteral("date"), Iso(e.date)},
                        {QStringLiteral("amount"), e.amount},
                        {QStringLiteral("shortenTerm"), e.adjust == Contract::Adjust::ShortenTerm},
                        {QStringLiteral("fromNextInstalment"), e.fromNextInstalment},
                        {QStringLiteral("withPeriodInterest"),
                         e.recompute == Contract::Recompute::WithPeriodInterest},
                        {QStringLiteral("everyMonths"), e.everyMonths},
                        {QStringLiteral("count"), e.count}});
    }
    QJsonArray choices;
    for (const ContractPlan::RepricingChoice &r : c.repricingChoices) {
        // The date here is a Contract date, unlike the QDate of the events above, so it is
        // converted on the way out and back again in ReadContract().
        choices.append(QJsonObject{{QStringLiteral("loan"), r.loan},
                                   {QStringLiteral("date"), Iso(ToQDate(r.date))},
                                   {QStringLiteral("fromNextInstalment"), r.fromNextInstalment},
                                   {QStringLiteral("withPeriodInterest"),
                                    r.recompute == Contract::Recompute::WithPeriodInterest}});
    }
    return {{QStringLiteral("loans"), loans},
            {QStringLiteral("periodCount"), c.periodCount},
            {QStringLiteral("method"), c.method},
            {QStringLiteral("instalmentRounding"), c.instalmentRounding},
            {QStringLiteral("interestRounding"), c.interestRounding},
            {QStringLiteral("events"), events},
            {QStringLiteral("repricingChoices"), choices}};
}

// The words the planner shows a saved field by: a refusal names what to
// correct, and the file's own keys mean nothing to a clerk.
const std::pair<const char *, const char *> FieldNames[] = {
    {"customer", "客户姓名"},
    {"basis", "计息口径"},
    {"contractStarted", "按合同入账的开始状态"},
    {"fee", "手续费"},
    {"periods", "按期试算的输入"},
    {"contract", "按合同入账的输入"},
    {"commercialPrincipal", "商业贷款本金"},
    {"commercialRate", "商业贷款年利率"},
    {"fundPrincipal", "公积金贷款本金"},
    {"fundRate", "公积金贷款年利率"},
    {"startDate", "起贷日"},
    {"periodCount", "贷款期数"},
    {"repayMethod", "还款方式"},
    {"method", "还款方式"},
    {"instalmentRounding", "月供取整"},
    {"interestRounding", "利息取整"},
    {"events", "事件"},
    {"loans", "贷款"},
    {"repricingChoices", "重定价"},
    {"kind", "类型"},
    {"loan", "贷款"},
    {"afterPeriod", "第几期后"},
    {"amount", "金额"},
    {"choice", "方式"},
    {"everyPeriods", "每隔期数"},
    {"everyMonths", "每隔月数"},
    {"count", "次数"},
    {"date", "日期"},
    {"shortenTerm", "方式"},
    {"fromNextInstalment", "月供调整"},
    {"withPeriodInterest", "重算"},
    {"penalties", "违约金"},
    {"percent", "比例"},
    {"months", "月数"},
    {"within", "期限"},
    {"minimum", "最低金额"},
    {"principal", "本金"},
    {"rateMode", "利率方式"},
    {"rate", "年利率"},
    {"spread", "加点"},
    {"repricing", "重定价方式"},
    {"disbursed", "放款日"},
    {"firstDue", "首次还款日"},
    {"tenor", "LPR期限"},
    {"home", "公积金利率"},
    {"penalty", "违约金"},
    {"penaltyPercent", "违约金比例"},
    {"penaltyMonths", "违约金月数"},
    {"penaltyWithin", "违约金期限"},
    {"penaltyMinimum", "违约金的最低金额"},
};

// The first match wins, so a key has one name wherever it is used. A key that is not in the table
// still gives a readable message, with 内容 in place of the name.
QString FieldName(const char *key)
{
    for (const auto &[saved, name] : FieldNames) {
        if (qstrcmp(saved, key) == 0)
            return QString::fromUtf8(name);
    }
    return QStringLiteral("内容");
}

// "按期试算第1个事件的金额有误", and "客户姓名有误" for a field of the
// plan's own.
Broken Wrong(const QString &where, const char *key)
{
    // Only builds the exception; the caller throws it. `where` names the place down to the entry,
    // and is empty for the plan's own fields, which then go without the 的.
    return Broken((where.isEmpty() ? QString() : where + QStringLiteral("的")) + FieldName(key) +
                  QStringLiteral("有误"));
}

// Readers that refuse what a plan cannot hold, naming the field.
QJsonObject Object(const QJsonObject &parent, const char *key, const QString &where)
{
    // A missing key gives an undefined value, which is no object either, so a missing part and one
    // of the wrong type get the same words.
    const QJsonValue value = parent.value(QLatin1String(key));
    if (!value.isObject())
        throw Broken(where + QStringLiteral("缺少") + FieldName(key));
    return value.toObject();
}

// Checks the list but not its entries. An entry that is no object becomes an empty one through
// toObject() and is refused at its first required field.
QJsonArray Array(const QJsonObject &parent, const char *key, const QString &where)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    if (!value.isArray() || value.toArray().size() > MaxEvents)
        throw Wrong(where, key);
    return value.toArray();
}

// A field a plan saved before it was gets `absent`.
QJsonObject WithDefault(QJsonObject o, const char *key, const QJsonValue &absent)
{
    // Only a missing key is filled. One that is there with the wrong type, null included, stays as
    // it is for the reader to refuse. `o` is a copy, so calls can be nested without changing the
    // caller's object.
    if (!o.contains(QLatin1String(key)))
        o.insert(QLatin1String(key), absent);
    return o;
}

// Checks type and length, not meaning: an empty string or one that is no number passes, so whoever
// uses an amount or a rate still has to parse it. The length limit holds for the customer's name,
// the fee and the dates too.
QString Text(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue value = o.value(QLatin1String(key));
    if (!value.isString() || value.toString().size() > EventCells::AmountMaxLength)
        throw Wrong(where, key);
    return value.toString();
}

// `low` and `high` are themselves allowed. JSON has one number type, so the comparison with the
// truncated number is what refuses fractions: 2.5 becomes 2 and differs. A number saved as a
// string is refused by isDouble().
int Integer(const QJsonObject &o, const char *key, int low, int high, const QString &where)
{
    const QJsonValue value = o.value(QLatin1String(key));
    const double number = value.toDouble(-1e18);
    if (!value.isDouble() || number != double(int(number)) || number < low || number > high)
        throw Wrong(where, key);
    return int(number);
}

// Takes true and false alone. A 0, a 1 or a missing key is refused, where toBool() by itself would
// quietly give false.
bool Flag(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue value = o.value(QLatin1String(key));
    if (!value.isBool())
        throw Wrong(where, key);
    return value.toBool();
}

// Text() refuses a missing or overlong value first; what is left must be a real calendar day, so
// 2023-02-30 is refused.
QDate Day(const QJsonObject &o, const char *key, const QString &where)
{
    const QDate date = QDate::fromString(Text(o, key, where), Qt::ISODate);
    if (!date.isValid())
        throw Wrong(where, key);
    return date;
}

// `i` counts from 0 and the words from 1, so 0 gives 第1个事件.
QString Nth(int i)
{
    return QStringLiteral("第%1个事件").arg(i + 1);
}

// Reads the fields in a fixed order and stops at the first wrong one, so the clerk is told of one
// field at a time. The ranges have to cover whatever the planner lets a clerk save, or a saved
// plan would not open again.
PeriodInputs ReadPeriods(const QJsonObject &o)
{
    const QString where = QStringLiteral("按期试算");
    PeriodInputs p;
    p.commercialPrincipal = Text(o, "commercialPrincipal", where);
    p.commercialRate = Text(o, "commercialRate", where);
    p.fundPrincipal = Text(o, "fundPrincipal", where);
    p.fundRate = Text(o, "fundRate", where);
    p.startDate = Day(o, "startDate", where);
    p.periodCount = Integer(o, "periodCount", LoanRules::MinPeriods, LoanRules::MaxPeriods, where);
    p.repayMethod = Integer(o, "repayMethod", 0, 1, where);
    const QJsonArray events = Array(o, "events", where);
    for (qsizetype i = 0; i < events.size(); ++i) {
        // A plan saved before the 定期提前还款 has none of its fields.
        const PeriodEventsModel::Event before;
        // The values come from a fresh Event, so changing that struct's initial values also
        // changes how older plans are read.
        const QJsonObject e =
            WithDefault(WithDefault(events[i].toObject(), "everyPeriods", before.everyPeriods),
                        "count", before.count);
        const QString at = where + Nth(int(i));
        PeriodEventsModel::Event event;
        // The number is checked before the cast, so nothing above 2 becomes a Kind; a further kind
        // needs a higher bound here.
        event.kind = PeriodEventsModel::Kind(Integer(e, "kind", 0, 2, at));
        event.loan = Integer(e, "loan", 0, 1, at);
        event.afterPeriod =
            Integer(e, "afterPeriod", LoanRules::MinPeriods, LoanRules::MaxPeriods, at);
        event.amount = Text(e, "amount", at);
        event.choice = Integer(e, "choice", 0, 2, at);
        event.everyPeriods = Integer(e, "everyPeriods", 1, 120, at);
        event.count = Integer(e, "count", 1, 999, at);
        // Each value has passed its own range by now; it is the pair that is refused, a recurring
        // event that pays off the loan.
        if (event.kind == PeriodEventsModel::Kind::Recurring &&
            event.choice == PeriodEventsModel::PayOffChoice)
            throw Wrong(at, "choice");
        p.events.push_back(event);
    }
    // A plan saved before the 违约金 charges none.
    if (o.contains(QLatin1String("penalties"))) {
        // Once the key is there, the list must hold exactly two entries, as the loop below indexes
        // it by 0 and 1. Without the key the penalties keep their initial values.
        const QJsonArray penalties = Array(o, "penalties", where);
        if (penalties.size() != 2)
            throw Wrong(where, "penalties");
        for (int i = 0; i < 2; ++i) {
            const QJsonObject l = penalties[i].toObject();
            const QString at = where + QStringLiteral("第%1笔贷款的违约金").arg(i + 1);
            // Filled in place: a wrong field throws halfway through, but `p` is then dropped with
            // everything in it.
            PeriodPenaltyFields::Inputs &penalty = p.penalties[i];
            penalty.kind = Integer(l, "kind", 0, 2, at);
            penalty.percent = Text(l, "percent", at);
            penalty.months = Integer(l, "months", 1, 24, at);
            penalty.within = Integer(l, "within", 0, 999, at);
            penalty.minimum = Text(l, "minimum", at);
        }
    }
    return p;
}

// One loan of 按合同入账, the `i`th from 0.
ContractLoanInputs ReadContractLoan(QJsonObject l, int i, const QString &where)
{
    // What a plan saved before the tenor and 违约金 were: the 5-year
    // quote it was priced on, and no 违约金.
    const ContractLoanInputs before;
    // Only these seven keys may be missing. The principal, rate mode, rate, spread, repricing and
    // both dates have no default, so a loan without one of them is refused below.
    l = WithDefault(l, "tenor", before.tenor);
    l = WithDefault(l, "home", before.home);
    l = WithDefault(l, "penalty", before.penalty);
    l = WithDefault(l, "penaltyPercent", before.penaltyPercent);
    l = WithDefault(l, "penaltyMonths", before.penaltyMonths);
    l = WithDefault(l, "penaltyWithin", before.penaltyWithin);
    l = WithDefault(l, "penaltyMinimum", before.penaltyMinimum);
    const QString at = where + QStringLiteral("第%1笔贷款").arg(i + 1);
    ContractLoanInputs loan;
    loan.principal = Text(l, "principal", at);
    // Mode 2 is accepted for the second loan alone (`i` is 1); for the first the highest is 1.
    loan.rateMode = Integer(l, "rateMode", 0, i == 1 ? 2 : 1, at);
    loan.rate = Text(l, "rate", at);
    loan.spread = Text(l, "spread", at);
    loan.repricing = Integer(l, "repricing", 0, 1, at);
    loan.disbursed = Day(l, "disbursed", at);
    loan.firstDue = Day(l, "firstDue", at);
    loan.tenor = Integer(l, "tenor", 0, 1, at);
    loan.home = Integer(l, "home", 0, 1, at);
    loan.penalty = Integer(l, "penalty", 0, 2, at);
    loan.penaltyPercent = Text(l, "penaltyPercent", at);
    loan.penaltyMonths = Integer(l, "penaltyMonths", 1, 24, at);
    loan.penaltyWithin = Integer(l, "penaltyWithin", 0, 999, at);
    loan.penaltyMinimum = Text(l, "penaltyMinimum", at);
    return loan;
}

// Reads back what ContractJson() writes for an event. everyMonths and count may be missing and
// then come from a fresh Event; the other keys are required whatever the kind, so the writer has
// to save them for each event.
ContractEventsModel::Event ReadContractEvent(const QJsonObject &saved, const QString &at)
{
    const ContractEventsModel::Event before;
    const QJsonObject e =
        WithDefault(WithDefault(saved, "everyMonths", before.everyMonths), "count", before.count);
    ContractEventsModel::Event event;
    // The bound follows the numbers of EventKind, so a kind added there is refused here until the
    // 4 is raised.
    event.kind = ContractPlan::EventKind(Integer(e, "kind", 0, 4, at));
    event.loan = Integer(e, "loan", 0, 1, at);
    event.date = Day(e, "date", at);
    event.amount = Text(e, "amount", at);
    event.adjust = Flag(e, "shortenTerm", at) ? Contract::Adjust::ShortenTerm
                                              : Contract::Adjust::LowerInstalment;
    event.fromNextInstalment = Flag(e, "fromNextInstalment", at);
    event.recompute = Flag(e, "withPeriodInterest", at) ? Contract::Recompute::WithPeriodInterest
                                                        : Contract::Recompute::FromPeriodStart;
    event.everyMonths = Integer(e, "everyMonths", 1, 120, at);
    event.count = Integer(e, "count", 1, 999, at);
    return event;
}

ContractInputs ReadContract(const QJsonObject &o)
{
    const QString where = QStringLiteral("按合同入账");
    ContractInputs c;
    const QJsonArray loans = Array(o, "loans", where);
    // Tested before the loop, which takes both loans by fixed index.
    if (loans.size() != 2)
        throw Wrong(where, "loans");
    for (int i = 0; i < 2; ++i)
        c.loans[i] = ReadContractLoan(loans[i].toObject(), i, where);
    c.periodCount = Integer(o, "periodCount", LoanRules::MinPeriods, LoanRules::MaxPeriods, where);
    c.method = Integer(o, "method", 0, 1, where);
    c.instalmentRounding = Integer(o, "instalmentRounding", 0, 1, where);
    c.interestRounding = Integer(o, "interestRounding", 0, 1, where);
    const QJsonArray events = Array(o, "events", where);
    // The events keep the order of the file, and a refusal counts them in that order.
    for (qsizetype i = 0; i < events.size(); ++i)
        c.events.push_back(ReadContractEvent(events[i].toObject(), where + Nth(int(i))));
    const QJsonArray choices = Array(o, "repricingChoices", where);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QJsonObject r = choices[i].toObject();
        const QString at = where + QStringLiteral("第%1个重定价").arg(i + 1);
        // The braces fill the choice by position, so their order has to follow its members. They
        // are evaluated from left to right, so of several wrong fields the first in this order is
        // named.
        c.repricingChoices.push_back(
            {Integer(r, "loan", 0, 1, at), ToContractDate(Day(r, "date", at)),
             Flag(r, "fromNextInstalment", at),
             Flag(r, "withPeriodInterest", at) ? Contract::Recompute::WithPeriodInterest
                                               : Contract::Recompute::FromPeriodStart});
    }
    return c;
}

} // namespace

// Checks nothing: the state is written as it stands, and a value out of range is met only when the
// plan is read. fromJson() looks keys up by name and ignores those it does not know, so an added
// key does not by itself call for a new Version, while a changed meaning of an old one does.
QByteArray toJson(const State &state)
{
    const QJsonObject root{{QStringLiteral("format"), Format},
                           {QStringLiteral("version"), Version},
                           {QStringLiteral("customer"), state.customer},
                           {QStringLiteral("basis"), state.basis},
                           {QStringLiteral("contractStarted"), state.contractStarted},
                           {QStringLiteral("fee"), state.fee},
                           {QStringLiteral("periods"), PeriodsJson(state.periods)},
                           {QStringLiteral("contract"), ContractJson(state.contract)}};
    return QJsonDocument(root).toJson();
}

// Gives either a whole state with an empty message or no state with the reason. The size is tested
// before the parser sees the bytes, and the format and version before any field.
Reading fromJson(const QByteArray &bytes)
{
    if (bytes.size() > MaxBytes)
        return {std::nullopt, QStringLiteral("文件过大，不是方案文件")};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Sound JSON whose outermost value is a list is refused here too, since the fields are looked
    // up in an object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {std::nullopt, QStringLiteral("文件已损坏，不是方案文件")};
    const QJsonObject root = document.object();
    // A missing format reads as an empty string, so other programs' JSON is turned away as no plan
    // before its version is looked at.
    if (root.value(QStringLiteral("format")).toString() != Format)
        return {std::nullopt, QStringLiteral("不是方案文件")};
    // Compared for equality, so older and newer versions are both refused; a missing version reads
    // as 0 and fails as well.
    if (root.value(QStringLiteral("version")).toInt() != Version)
        return {std::nullopt, QStringLiteral("方案文件的版本不符（本程序读第%1版）").arg(Version)};
    try {
        State state;
        state.customer = Text(root, "customer", QString());
        state.basis = Integer(root, "basis", 0, 1, QString());
        const QJsonValue started = root.value(QStringLiteral("contractStarted"));
        // A missing key passes and counts as true below. One of another type is refused, as
        // toBool(true) would otherwise take it for true.
        if (!started.isUndefined() && !started.isBool())
            throw Wrong(QString(), "contractStarted");
        state.contractStarted = started.toBool(true);
        // A plan saved before the 手续费 was kept has none.
        if (root.contains(QStringLiteral("fee")))
            state.fee = Text(root, "fee", QString());
        // `state` is local to the try block, so when either half throws, what was already read is
        // discarded and the caller never sees part of a plan.
        state.periods = ReadPeriods(Object(root, "periods", QString()));
        state.contract = ReadContract(Object(root, "contract", QString()));
        return {state, QString()};
    } catch (const Broken &broken) {
        return {std::nullopt, QString::fromStdString(broken.what())};
    }
}

// When the file cannot be opened, the cause from OpenForReading() becomes the message. Reading
// stops at 8 MiB, twice MaxBytes, so a huge file still reaches fromJson() with more than it
// accepts and is refused as too large, not cut short and called damaged.
Reading fromFile(const QString &path)
{
    QFile file(path);
    if (std::optional<QString> cause = OpenForReading(file))
        return {std::nullopt, *cause};
    // A plan is a few kilobytes: more is not a plan, and is not read whole.
    return fromJson(file.read(8 << 20));
}

} // namespace PlanFile
