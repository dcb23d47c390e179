/*
 * Checks a moment made by the program against two readings of a clock, one taken at construction
 * and one by Fermer. The start is cut to the whole second and the end kept as read. The queries
 * get their end through Fin, which reports a missing or absurd end as a test failure and falls
 * back on the start. Days, years and texts are then listed by walking from one to the other.
 */
#include "IntervalleHorloge.h"

#include "TALVENFonctionsU.h"

namespace {

// A test runs minutes at most: an interval longer than this is a test's mistake (never closed, a
// clock made up wrong), not worth a second by second walk.
constexpr qint64 kSecondesAuPlus = 3 * 24 * 3600;

QDateTime ALaSeconde(const QDateTime& t)
{
    return t.addMSecs(-t.time().msec());
}

} // namespace

std::function<QDateTime()> TIntervalleHorloge::Lecture(THorloge Horloge)
{
    if (Horloge == Serveur) return [] { return GetServerDateTime(); };
    return [] { return QDateTime::currentDateTime(); };
}

TIntervalleHorloge::TIntervalleHorloge(THorloge Horloge) : TIntervalleHorloge(Lecture(Horloge)) {}

TIntervalleHorloge::TIntervalleHorloge(std::function<QDateTime()> Lire) : lire_(std::move(Lire))
{
    // A program that stores 10:00:05 for a reading made at 10:00:05.730 would fall before an uncut
    // start. Lire has been moved from, so lire_ is called.
    debut_ = ALaSeconde(lire_());
}

void TIntervalleHorloge::Fermer()
{
    fin_ = lire_();
}

QDateTime TIntervalleHorloge::Fin() const
{
    if (!fin_.isValid()) {
        ADD_FAILURE() << "the clock interval was not closed (Fermer) after the moment it checks";
        return debut_;
    }
    // The end comes before the start when the clock was set back; returning the start keeps the
    // walks below to a single step.
    if (fin_ < debut_ || debut_.secsTo(fin_) > kSecondesAuPlus) {
        ADD_FAILURE() << "a clock interval from " << debut_.toString(Qt::ISODate).toStdString() << " to "
                      << fin_.toString(Qt::ISODate).toStdString();
        return debut_;
    }
    return fin_;
}

bool TIntervalleHorloge::Contient(const QDateTime& Moment) const
{
    return Moment.isValid() && debut_ <= Moment && Moment <= Fin();
}

QList<QDate> TIntervalleHorloge::Jours() const
{
    QList<QDate> jours;
    const QDate fin = Fin().date();
    for (QDate d = debut_.date(); d <= fin; d = d.addDays(1)) jours << d;
    return jours;
}

QList<int> TIntervalleHorloge::Annees() const
{
    QList<int> annees;
    const int fin = Fin().date().year();
    for (int a = debut_.date().year(); a <= fin; ++a) annees << a;
    return annees;
}

QStringList TIntervalleHorloge::Textes(const QString& Format, const QString& Modele) const
{
    return Textes([&](const QDateTime& t) { return Modele.arg(t.toString(Format)); });
}

QStringList TIntervalleHorloge::Textes(const std::function<QString(const QDateTime&)>& Texte) const
{
    QStringList textes;
    const QDateTime fin = Fin();
    // From 10:00:58 to 10:01:01.2, "HH:mm" is tried on four seconds and gives two texts.
    for (QDateTime t = debut_; t <= fin; t = t.addSecs(1)) {
        const QString s = Texte(t);
        if (textes.isEmpty() || textes.last() != s) textes << s;
    }
    // The test above drops only neighbours; a format such as "ss" over more than a minute gives
    // the same text again later.
    textes.removeDuplicates();
    return textes;
}

QString TIntervalleHorloge::Masquer(QString Texte, const QString& Format) const
{
    for (const QString& t : Textes(Format)) Texte.replace(t, Format);
    return Texte;
}

::testing::AssertionResult ContientLUn(const QString& Texte, const QStringList& Attendus)
{
    for (const QString& a : Attendus)
        if (Texte.contains(a)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "none of « " << Attendus.join(QStringLiteral(" », « ")).toStdString() << " » in:\n"
                                         << Texte.toStdString();
}

::testing::AssertionResult EstLUn(const QString& Texte, const QStringList& Attendus)
{
    if (Attendus.contains(Texte)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "« " << Texte.toStdString() << " » is none of « "
                                         << Attendus.join(QStringLiteral(" », « ")).toStdString() << " »";
}
