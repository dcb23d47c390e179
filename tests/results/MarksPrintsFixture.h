#pragma once
// Subjects, teachers, sequence marks and averages seeded straight into the year database for the
// tests of the marks sheets, the results lists, the results synthesis, the marks-entry status and
// the conduct sheets; the dialogs driven from their menu items.

#include "ResultsFixture.h"

#include <QComboBox>
#include <QLocale>

#include <cmath>
#include <optional>

// A number as the printouts show it ("00.00", the workstation's decimal separator), written
// here without the report engine's routine.
inline QString Num(double v)
{
    QString t = QString::number(v, 'f', 2);
    if (t.indexOf(QLatin1Char('.')) < 2) t.prepend(QLatin1Char('0'));
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

class MarksPrintsTest : public ResultsTest {
protected:
    void AddSubject(const QString& code, const QString& lib) { Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('%1', '%2')").arg(code, lib)); }
    void AddTeacher(const QString& mat, const QString& nom, const QString& pnom)
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, typ) VALUES('%1', '%2', '%3', 'personnel')").arg(mat, nom, pnom));
        Exec(QStringLiteral("INSERT INTO personnel(mat) VALUES('%1')").arg(mat));
    }
    // The subject in the class (teacher NULL when empty) with a set-up in each sequence given.
    void Teach(const QString& classe, const QString& matiere, const QString& enseignant, const QStringList& sequences)
    {
        Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, enseignant, coefficient, groupe) VALUES('%1', '%2', %3, 2, 1)")
                 .arg(classe, matiere, enseignant.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + enseignant + QLatin1Char('\'')));
        for (const QString& s : sequences)
            Exec(QStringLiteral("INSERT INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('%1', '%2', '%3', 1)")
                     .arg(classe, matiere, s));
    }
    // A sequence mark; dispensed: -1 with dispense "1".
    void SeqMark(const QString& eleve, const QString& matiere, int sequence, double note, bool dispense = false)
    {
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES('%1', '%2', '%3', %4, '%5', '1')")
                 .arg(eleve, matiere)
                 .arg(sequence)
                 .arg(dispense ? -1.0 : note)
                 .arg(dispense ? 1 : 0));
    }
    void SeqAverage(const QString& eleve, int sequence, double moyenne, bool classe)
    {
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '%2', %3, '%4')")
                 .arg(eleve)
                 .arg(sequence)
                 .arg(moyenne)
                 .arg(classe ? 1 : 0));
    }
    void TermAverage(const QString& eleve, int trimestre, double moyenne, bool classe)
    {
        Exec(QStringLiteral("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('%1', '%2', %3, '%4')")
                 .arg(eleve)
                 .arg(trimestre)
                 .arg(moyenne)
                 .arg(classe ? 1 : 0));
    }
    void YearAverage(const QString& eleve, double moyenne, bool classe)
    {
        Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('%1', %2, '%3')").arg(eleve).arg(moyenne).arg(classe ? 1 : 0));
    }
    void NotEnRegle(const QString& mat) { Exec(QStringLiteral("UPDATE eleve SET en_regle = '0' WHERE mat = '%1'").arg(mat)); }
    void SchoolRow()
    {
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville) "
                            "VALUES('Lycée de Nkol', 'Nkol High School', 'Travail', 'Work', '123', '699000000', 'Yaoundé')"));
    }

    static void Choose(QComboBox* list, const QString& text)
    {
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
    }
    static QStringList Items(const QComboBox* list)
    {
        QStringList r;
        for (int i = 0; i < list->count(); ++i) r << list->itemText(i);
        return r;
    }
    // For each item named `cle` (a row of a list, in page order), the text of the item named `nom`
    // on the same line after it and before the next `cle` item (the next column of a two-column
    // list); "" when the line has none, as the engine leaves out an empty cell's text.
    static QStringList TextsParLigne(const TQRPageModel& m, const QString& cle, const QString& nom)
    {
        QStringList r;
        for (const TQRPreparedPage& page : m.Pages) {
            const auto cles = page.FindAll(cle);
            const auto cellules = page.FindAll(nom);
            for (const TQRPageItem* c : cles) {
                const double gauche = c->Rect.left(), haut = c->Rect.top();
                double limite = 1e9;
                for (const TQRPageItem* a : cles)
                    if (std::abs(a->Rect.top() - haut) < 0.05 && a->Rect.left() > gauche) limite = std::min(limite, a->Rect.left());
                const TQRPageItem* trouve = nullptr;
                for (const TQRPageItem* n : cellules)
                    if (std::abs(n->Rect.top() - haut) < 0.05 && n->Rect.left() > gauche && n->Rect.left() < limite &&
                        (!trouve || n->Rect.left() < trouve->Rect.left()))
                        trouve = n;
                r << (trouve ? trouve->Text : QString());
            }
        }
        return r;
    }
    // The text of the first item of that name in a page model, empty when none.
    static QString Text(const TQRPageModel& m, const QString& name)
    {
        const QStringList t = Texts(m, name);
        return t.isEmpty() ? QString() : t.first();
    }
};
