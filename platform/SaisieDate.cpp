/*
 * Takes a date typed in a line edit or picked on a popup calendar, with the edit's text as the
 * only store of the value. A pick goes through setDate, which writes that text, and date() parses
 * it anew at each call, so typed and picked dates are read alike.
 */
#include "SaisieDate.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidgetAction>

TSaisieDate::TSaisieDate(QWidget* parent) : QWidget(parent)
{
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("EditDate"));
    Edit->setPlaceholderText(QStringLiteral("jj/mm/aaaa"));
    Edit->setMaxLength(20);
    BoutonCalendrier = new QToolButton(this);
    BoutonCalendrier->setObjectName(QStringLiteral("BoutonCalendrier"));
    BoutonCalendrier->setText(QStringLiteral("..."));
    BoutonCalendrier->setToolTip(QStringLiteral("Choisir la date sur le calendrier"));
    BoutonCalendrier->setPopupMode(QToolButton::InstantPopup);
    // The calendar lives outside the form, so that paging through it is no change of the user's.
    Menu.reset(new QMenu);
    QMenu* menu = Menu.get();
    auto* calendrier = new QCalendarWidget(menu);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(calendrier);
    menu->addAction(action);
    // The button does not own the menu: Menu does, and the calendar goes with it.
    BoutonCalendrier->setMenu(menu);
    // The calendar opens on the date typed, else on the years of the person.
    QObject::connect(menu, &QMenu::aboutToShow, calendrier, [this, calendrier] {
        // A text that is no date yet, not just an empty field, falls back to AnsCalendrier too.
        const QDate d = date().isValid() ? date() : QDate::currentDate().addYears(-AnsCalendrier);
        calendrier->setSelectedDate(d);
        calendrier->setCurrentPage(d.year(), d.month());
    });
    QObject::connect(calendrier, &QCalendarWidget::clicked, menu, [this, menu](const QDate& d) {
        setDate(d);
        menu->hide();
    });
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Edit, 1);
    h->addWidget(BoutonCalendrier);
    setFocusProxy(Edit);
}

void TSaisieDate::setDate(const QDate& date)
{
    Edit->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString TSaisieDate::text() const
{
    return Edit->text().trimmed();
}

QDate TSaisieDate::date() const
{
    // The \2 wants the same separator twice: "3/4/2012" matches, "3/4-2012" does not.
    static const QRegularExpression separes(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"));
    // The empty second group keeps month and year in groups 3 and 4 for both patterns: "03042012"
    // is 3 April 2012.
    static const QRegularExpression colles(QStringLiteral("^(\\d{2})()(\\d{2})(\\d{4})$"));
    const QString t = text();
    QRegularExpressionMatch m = separes.match(t);
    if (!m.hasMatch()) m = colles.match(t);
    if (!m.hasMatch() || m.captured(4).toInt() < 1900) return QDate();
    return QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());  // null when no such day
}

// Defaulted here because unique_ptr needs the complete QMenu to delete it, and the header only
// declares that class.
TSaisieDate::~TSaisieDate() = default;
