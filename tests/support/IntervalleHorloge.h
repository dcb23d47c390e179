#pragma once
// A moment the program prints or stores of its own (the date at the foot of a printout, the time
// of the status bar, a row's timestamp), checked against the clock read before and after what made
// it: that moment is one of the seconds between the two readings. A run that crosses midnight, New
// Year, a minute or a second between the program's reading and the test's then passes, and a wrong
// moment still fails.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

class TIntervalleHorloge {
public:
    // The workstation's clock, or the server's (its NOW(), through the program's connection: the
    // reading GetServerDateTime makes).
    enum THorloge { Poste, Serveur };
    // Reads the clock: the start of the interval.
    explicit TIntervalleHorloge(THorloge Horloge = Poste);
    // Another clock (a connection of the test's own; a clock made up for a test of the interval).
    explicit TIntervalleHorloge(std::function<QDateTime()> Lire);
    // The reading of one of the two clocks.
    static std::function<QDateTime()> Lecture(THorloge Horloge);

    // Reads the clock again: the end of the interval (a later call moves it on). Call it after
    // the moment checked was read from the program (the printout made, the field read).
    void Fermer();

    // The readings, the start to the whole second (the program's own clock may have cut it).
    QDateTime Debut() const { return debut_; }
    QDateTime Fin() const;

    // The moment lies between the two readings.
    bool Contient(const QDateTime& Moment) const;
    // Each day, each year from the start's to the end's (one; two across midnight or New Year).
    QList<QDate> Jours() const;
    QList<int> Annees() const;
    // The texts `Format` (a QDateTime format) gives to the seconds from the start to the end, each
    // once, in their order, each put in place of %1 in `Modele`.
    QStringList Textes(const QString& Format, const QString& Modele = QStringLiteral("%1")) const;
    QStringList Textes(const std::function<QString(const QDateTime&)>& Texte) const;
    // `Texte` with each text `Format` gives to a second of the interval replaced by `Format`
    // itself: two printouts made at two moments of the interval compare equal, a third moment
    // still shows.
    QString Masquer(QString Texte, const QString& Format) const;

private:
    std::function<QDateTime()> lire_;
    QDateTime debut_, fin_;
};

// What `Essai` returns for the year of the clock, run again when that year changed while it ran
// (a run across New Year): a check of whole calendar years then bears on one year.
template <class F>
auto SurUneAnnee(const std::function<QDateTime()>& Lire, F Essai) -> decltype(Essai(0))
{
    for (;;) {
        TIntervalleHorloge intervalle(Lire);
        auto resultat = Essai(intervalle.Debut().date().year());
        intervalle.Fermer();
        if (intervalle.Annees().size() == 1) return resultat;
    }
}
template <class F>
auto SurUneAnnee(TIntervalleHorloge::THorloge Horloge, F Essai) -> decltype(Essai(0))
{
    return SurUneAnnee(TIntervalleHorloge::Lecture(Horloge), Essai);
}

// `Texte` holds one of `Attendus`; is one of them. The failure names them and shows the text.
::testing::AssertionResult ContientLUn(const QString& Texte, const QStringList& Attendus);
::testing::AssertionResult EstLUn(const QString& Texte, const QStringList& Attendus);
