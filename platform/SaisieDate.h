#pragma once
// A date typed by a user that may stay empty, for a date nobody gave (a birth date, ...).

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

class QLineEdit;
class QMenu;
class QToolButton;

// A date typed as "jj/mm/aaaa" (or picked on the calendar of its button) that may stay empty: a
// birth date nobody gave. What is typed stays as typed; a text that is no date is for the form to
// refuse (Vide false, date() null).
class TSaisieDate : public QWidget {
public:
    explicit TSaisieDate(QWidget* parent = nullptr);
    ~TSaisieDate() override;
    QLineEdit* Edit;
    QToolButton* BoutonCalendrier;
    // With an empty field the calendar opens on today less this many years (the age of the
    // person whose date is typed: a school child by default).
    int AnsCalendrier = 12;
    // Shows the date as "dd/MM/yyyy"; a null date empties the field.
    void setDate(const QDate& date);
    void Vider() { setDate(QDate()); }
    // The text typed, without blanks around it.
    QString text() const;
    bool Vide() const { return text().isEmpty(); }
    // The date typed (day, month, year from 1900 in four digits, separated by "/", "-" or "." or
    // not at all); null when the field is empty or holds no such date.
    QDate date() const;

private:
    std::unique_ptr<QMenu> Menu;  // the calendar
};
