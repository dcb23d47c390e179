/*
 * Turns the text of an expression into a tree once, then walks that tree for each evaluation.
 * SetText runs a recursive descent parser whose methods stand for one precedence level each; a
 * syntax error travels as a thrown QString up to SetText, which keeps a message and leaves the
 * tree empty. Evaluate hands the tree and the caller's context to Eval, which fetches fields
 * through the context's callback and coerces operands with the small helpers above it. ToText
 * gives the printed form, and also serves concatenation and text comparison.
 */
#include "ReportExpr.h"

#include "ReportTypes.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <vector>

struct TQRExpression::Node {
    enum TOp { Literal, Field, Call, Neg, Not, And, Or, Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge };
    // The literal nodes built by Text and Number set only Value and rely on this default.
    TOp Op = Literal;
    QVariant Value;  // Literal
    QString Name;    // Field (last part of the name), Call (upper case)
    std::vector<std::shared_ptr<const Node>> Args;
};

namespace {

using Node = TQRExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

// Methods run from loosest to tightest binding: Or, And, NotExpr, Compare, Sum, Product, Unary,
// Primary. Each one leaves pos_ just after what it consumed. So 1+2*3=7 becomes Eq(Add(1, Mul(2,
// 3)), 7).
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    NodePtr Parse()
    {
        NodePtr n = Or();
        Skip();
        // Or stops at the first thing it cannot use, so leftover text has to be refused here: "a
        // b" would otherwise evaluate as a alone.
        if (pos_ < s_.size()) Fail(QStringLiteral("caractère inattendu « %1 »").arg(s_[pos_]));
        return n;
    }

private:
    const QString s_;
    int pos_ = 0;

    [[noreturn]] void Fail(const QString& why) { throw why; }

    void Skip()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
    }
    bool Eat(const QString& token)
    {
        Skip();
        // Near the end of the text mid returns fewer characters, so the comparison fails without a
        // separate bounds check. On failure only the blanks have been consumed, and the caller can
        // try another token.
        if (s_.mid(pos_, token.size()) != token) return false;
        pos_ += int(token.size());
        return true;
    }
    // A keyword operator (AND, OR, NOT) followed by a non-name character.
    bool EatWord(const char* word)
    {
        Skip();
        const QString w = QString::fromLatin1(word);
        if (s_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const int end = pos_ + int(w.size());
        // Keeps a name that merely starts with a keyword whole: the field "note" must not be read
        // as NOT followed by "e".
        if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_')) return false;
        pos_ = end;
        return true;
    }
    static NodePtr Make(Node::TOp op, std::vector<NodePtr> args)
    {
        auto n = std::make_shared<Node>();
        n->Op = op;
        n->Args = std::move(args);
        return n;
    }

    NodePtr Or()
    {
        NodePtr n = And();
        while (EatWord("OR")) n = Make(Node::Or, {n, And()});
        return n;
    }
    NodePtr And()
    {
        NodePtr n = NotExpr();
        while (EatWord("AND")) n = Make(Node::And, {n, NotExpr()});
        return n;
    }
    NodePtr NotExpr()
    {
        // NOT binds looser than a comparison: NOT a = b negates the result of a = b.
        if (EatWord("NOT")) return Make(Node::Not, {NotExpr()});
        return Compare();
    }
    NodePtr Compare()
    {
        NodePtr n = Sum();
        // The two-character operators come before their one-character beginnings; with "<" first,
        // "<=" would be split and Sum would fail on the "=".
        static const std::pair<const char*, Node::TOp> ops[] = {
            {"<>", Node::Ne}, {"<=", Node::Le}, {">=", Node::Ge}, {"=", Node::Eq}, {"<", Node::Lt}, {">", Node::Gt}};
        for (const auto& [tok, op] : ops)
            if (Eat(QString::fromLatin1(tok))) return Make(op, {n, Sum()});
        // At most one comparison is read per level, so a = b = c stops at the second "=" and is
        // reported by Parse.
        return n;
    }
    NodePtr Sum()
    {
        NodePtr n = Product();
        // Looping, rather than recursing on the right, groups from the left: 10-3-2 is (10-3)-2 =
        // 5.
        for (;;) {
            if (Eat(QStringLiteral("+"))) n = Make(Node::Add, {n, Product()});
            else if (Eat(QStringLiteral("-"))) n = Make(Node::Sub, {n, Product()});
            else return n;
        }
    }
    NodePtr Product()
    {
        NodePtr n = Unary();
        for (;;) {
            if (Eat(QStringLiteral("*"))) n = Make(Node::Mul, {n, Unary()});
            else if (Eat(QStringLiteral("/"))) n = Make(Node::Div, {n, Unary()});
            else return n;
        }
    }
    NodePtr Unary()
    {
        if (Eat(QStringLiteral("-"))) return Make(Node::Neg, {Unary()});
        return Primary();
    }
    NodePtr Primary()
    {
        Skip();
        if (pos_ >= s_.size()) Fail(QStringLiteral("expression incomplète"));
        const QChar c = s_[pos_];
        if (c == u'(') {
            ++pos_;
            NodePtr n = Or();
            if (!Eat(QStringLiteral(")"))) Fail(QStringLiteral("parenthèse fermante attendue"));
            return n;
        }
        if (c == u'\'') return Text();
        if (c.isDigit() || (c == u'.' && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) return Number();
        if (c.isLetter() || c == u'_') return Name();
        Fail(QStringLiteral("caractère inattendu « %1 »").arg(c));
    }
    NodePtr Text()
    {
        ++pos_;
        QString out;
        for (;;) {
            if (pos_ >= s_.size()) Fail(QStringLiteral("texte non terminé"));
            if (s_[pos_] == u'\'') {
                // A doubled quote adds one quote and the text goes on; a single one ends it.
                // 'l''an' gives l'an.
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\'') {
                    out += u'\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            out += s_[pos_++];
        }
        auto n = std::make_shared<Node>();
        n->Value = out;
        return n;
    }
    NodePtr Number()
    {
        const int start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.')) ++pos_;
        bool ok = false;
        // The scan accepts several points, so "1.2.3" arrives here whole and is refused by the
        // conversion. The decimal sign is the point whatever the locale.
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) Fail(QStringLiteral("nombre invalide"));
        auto n = std::make_shared<Node>();
        n->Value = v;
        return n;
    }
    NodePtr Name()
    {
        const int start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_' || s_[pos_] == u'.')) ++pos_;
        const QString name = s_.mid(start, pos_ - start);
        auto n = std::make_shared<Node>();
        // Eat skips blanks first, so "IF (" is a call too.
        if (Eat(QStringLiteral("("))) {
            n->Op = Node::Call;
            n->Name = name.toUpper();
            if (!Eat(QStringLiteral(")"))) {
                do n->Args.push_back(Or());
                while (Eat(QStringLiteral(",")));
                if (!Eat(QStringLiteral(")"))) Fail(QStringLiteral("parenthèse fermante attendue"));
            }
            return n;
        }
        // These words need no parentheses. The test is on the whole name, so a field called Date
        // is reached only with a prefix, as in Table.Date.
        const QString upper = name.toUpper();
        if (upper == QLatin1String("DATE") || upper == QLatin1String("TIME") || upper == QLatin1String("PAGENUMBER") ||
            upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) {
            n->Op = Node::Call;
            n->Name = upper;
            return n;
        }
        n->Op = Node::Field;
        n->Name = name.section(u'.', -1);
        return n;
    }
};

// Looks at the stored type only: the text "12" is not a number here, though AsNumber can read it.
// Add and CompareValues depend on that difference.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// A value read as a number: numbers, and texts that hold a number ("12.5", "1").
bool AsNumber(const QVariant& v, double* out)
{
    if (IsNumber(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

// Whatever cannot be read as a number counts as 0, so arithmetic on an empty field still gives a
// number.
double Num(const QVariant& v)
{
    double d = 0;
    return AsNumber(v, &d) ? d : 0;
}

// A text is true only when it holds a nonzero number: "1" is true, while "0", "abc" and an empty
// text are false.
bool Truth(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    double d = 0;
    if (AsNumber(v, &d)) return d != 0;
    return false;
}

int CompareValues(const QVariant& a, const QVariant& b)
{
    double x = 0, y = 0;
    // One side must really be a number for a numeric comparison. The text "10" against the number
    // 9 is greater, but against the text "9" it is smaller, because two texts compare character by
    // character, case included.
    if ((IsNumber(a) || IsNumber(b)) && AsNumber(a, &x) && AsNumber(b, &y)) return x < y ? -1 : (x > y ? 1 : 0);
    return TQRExpression::ToText(a).compare(TQRExpression::ToText(b));
}

QVariant Eval(const Node& n, const TQRExprContext& ctx)
{
    // Arguments are evaluated on demand, and a missing one gives an invalid value: IF without its
    // third argument yields nothing when the condition is false.
    auto arg = [&](size_t i) { return i < n.Args.size() ? Eval(*n.Args[i], ctx) : QVariant(); };
    switch (n.Op) {
    case Node::Literal: return n.Value;
    case Node::Field: {
        if (!ctx.Field) return QVariant();
        bool found = true;
        QVariant v = ctx.Field(n.Name, &found);
        return found ? v : QVariant();
    }
    case Node::Neg: return -Num(arg(0));
    case Node::Not: return !Truth(arg(0));
    case Node::And: return Truth(arg(0)) && Truth(arg(1));
    case Node::Or: return Truth(arg(0)) || Truth(arg(1));
    case Node::Add: {
        const QVariant a = arg(0), b = arg(1);
        // Both sides must be stored as numbers to be summed; 1 + '2' gives the text "12".
        if (IsNumber(a) && IsNumber(b)) return a.toDouble() + b.toDouble();
        return TQRExpression::ToText(a) + TQRExpression::ToText(b);
    }
    case Node::Sub: return Num(arg(0)) - Num(arg(1));
    case Node::Mul: return Num(arg(0)) * Num(arg(1));
    case Node::Div: {
        const double d = Num(arg(1));
        // A zero divisor, or one that cannot be read as a number, gives 0 instead of an infinity.
        return d == 0 ? QVariant(0.0) : QVariant(Num(arg(0)) / d);
    }
    case Node::Eq: return CompareValues(arg(0), arg(1)) == 0;
    case Node::Ne: return CompareValues(arg(0), arg(1)) != 0;
    case Node::Lt: return CompareValues(arg(0), arg(1)) < 0;
    case Node::Gt: return CompareValues(arg(0), arg(1)) > 0;
    case Node::Le: return CompareValues(arg(0), arg(1)) <= 0;
    case Node::Ge: return CompareValues(arg(0), arg(1)) >= 0;
    case Node::Call: break;
    }
    // The parser stored the name in upper case, so exact comparisons are enough.
    const QString& f = n.Name;
    if (f == QLatin1String("DATE")) return ctx.Now.date();
    if (f == QLatin1String("TIME")) return ctx.Now.time();
    if (f == QLatin1String("PAGENUMBER")) return ctx.PageNumber;
    if (f == QLatin1String("TRUE")) return true;
    if (f == QLatin1String("FALSE")) return false;
    // Only the chosen branch is evaluated.
    if (f == QLatin1String("IF")) return Truth(arg(0)) ? arg(1) : arg(2);
    if (f == QLatin1String("FORMATNUMERIC")) return FormatMask(TQRExpression::ToText(arg(0)), Num(arg(1)));
    if (f == QLatin1String("STR")) return TQRExpression::ToText(arg(0));
    if (f == QLatin1String("UPPER")) return TQRExpression::ToText(arg(0)).toUpper();
    if (f == QLatin1String("LOWER")) return TQRExpression::ToText(arg(0)).toLower();
    if (f == QLatin1String("COPY")) {
        const int start = std::max(1, int(Num(arg(1))));
        // A negative count would make mid return the rest of the text, hence the floor at 0.
        // COPY('BULLETIN', 2, 3) becomes mid(1, 3) and gives "ULL".
        const int count = std::max(0, int(Num(arg(2))));
        return TQRExpression::ToText(arg(0)).mid(start - 1, count);
    }
    // Cuts toward zero: INT(-2.7) is -2.
    if (f == QLatin1String("INT")) return std::trunc(Num(arg(0)));
    return QVariant();  // unknown function: prints nothing
}

} // namespace

void TQRExpression::SetText(const QString& text)
{
    text_ = text;
    error_.clear();
    // The old tree goes before parsing, so a blank or invalid text never leaves the previous
    // expression in force. A blank text sets no error.
    root_.reset();
    if (text.trimmed().isEmpty()) return;
    try {
        root_ = Parser(text).Parse();
    } catch (const QString& why) {
        error_ = QStringLiteral("Expression « %1 » invalide : %2.").arg(text, why);
    }
}

QVariant TQRExpression::Evaluate(const TQRExprContext& context) const
{
    return root_ ? Eval(*root_, context) : QVariant();
}

QString TQRExpression::ToText(const QVariant& value)
{
    // Tested before the type, so a null number prints as nothing rather than 0.
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, with the
        // decimal sign of the default locale.
        return QString::number(value.toDouble(), 'g', 15).replace(u'.', QLocale().decimalPoint());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return value.toString();
    }
}
