#pragma once
// Expressions of the report engine, as the expression components and the group bands use them.
//
// Syntax: texts between single quotes ('' inside stands for one quote), numbers, field names of the
// current row (a "DataSet.field" prefix is ignored), parentheses, the operators + (sum of numbers,
// otherwise concatenation of texts), - * /, = <> < > <= >=, AND OR NOT, and the functions
//   DATE, TIME (the print date and time), PAGENUMBER, TRUE, FALSE,
//   IF(condition, then, else), FORMATNUMERIC(mask, number) (mask as FormatMask), STR(value),
//   UPPER(text), LOWER(text), COPY(text, start, count) (start from 1), INT(number).
// Names are read without regard to case. An unknown field gives an empty value; an expression
// that cannot be parsed evaluates to an empty value (it prints nothing).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct TQRExprContext {
    // The value of a field of the current row; sets *found to false when there is no such field.
    std::function<QVariant(const QString& name, bool* found)> Field;
    int PageNumber = 0;
    QDateTime Now;
};

class TQRExpression {
public:
    TQRExpression() = default;
    explicit TQRExpression(const QString& text) { SetText(text); }

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // The parse error in French, empty when the expression is sound.
    const QString& Error() const { return error_; }

    QVariant Evaluate(const TQRExprContext& context) const;

    // The printed text of a value: numbers in their shortest form, dates "dd/MM/yyyy", times
    // "hh:mm:ss", booleans "Vrai"/"Faux".
    static QString ToText(const QVariant& value);

    struct Node;

private:
    QString text_;
    QString error_;
    std::shared_ptr<const Node> root_;
};
