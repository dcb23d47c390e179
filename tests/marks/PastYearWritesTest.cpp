// A past school year opened without "Modifier les Archives": a teacher keeps the Notes items
// whatever his rights, but their forms show no usable write button, and the computations called
// directly refuse and write nothing.

#include "MarksFixture.h"

#include "Dialogs.h"
#include "MenuRegistry.h"
#include "RegisterAllForms.h"
#include "SaisieNotes.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

namespace {

class PastYearWrites : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        SeedClass6A();
        Exec(QStringLiteral("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Général', 1)"));
        Exec(QStringLiteral("UPDATE niveau SET id_section = 1"));
        MenuRegistry::Clear();
        RegisterAllForms();
        // A teacher holding no right, in a year that is not the active one.
        TLoginState& s = Session();
        s.IsEnseignant = true;
        s.Droits.clear();
        s.AnneeActive = false;
        s.CanEditArchive = false;
    }
    void TearDown() override
    {
        MenuRegistry::Clear();
        MarksTest::TearDown();
    }
};

// The write buttons of each Notes form a teacher opens, as the menu opens it: name of the form,
// then of its buttons.
const struct {
    const char* item;
    const char* form;
    QStringList buttons;
} kForms[] = {
    {"NotesCalculerNotesSequentiellesMenuItem", "CalCulNoteSeq", {"BitBtn1"}},
    {"NotesCalculerMoyennesParClasseMenuItem", "CalculMoyenne", {"BitBtn1"}},
    {"NotesImporterMenuItem", "FormImportationDesNotes", {"BitBtnImporter"}},
    {"NotesReconduireLesNotesMenuItem", "TransfererNote", {"BitBtnTransferer"}},
    {"NotesAnnulerUneSaisieMenuItem", "FormAnnulationSaisie", {"Button1"}},
    {"Paramtrerlescomptences1", "FormParametreCompetences", {"BitBtnAjouter", "BitBtnRetirer"}},
    {"ransfrerleparamtragedescomptenceduneclasseversuneautre1", "FormTransfertCompetences", {"BitBtnAjouter"}},
    {"Paramtrerlescotes1", "FormParamCote", {"BitBtnNouveau", "BitBtnModifier", "BitBtnSupprimer"}},
};

// The enabled state of the form's write buttons once the menu opened it ("" when it did not open).
QString EtatBoutons(const char* item, const char* form, const QStringList& buttons)
{
    QStringList etats;
    DialogTest::Reset();
    DialogTest::OnForm(QString::fromLatin1(form), [&](QDialog* d) {
        for (const QString& b : buttons) {
            const QPushButton* bouton = d->findChild<QPushButton*>(b);
            etats << (bouton ? (bouton->isEnabled() ? b + QStringLiteral(" actif") : b + QStringLiteral(" inactif")) : b + QStringLiteral(" absent"));
        }
        return int(QDialog::Rejected);
    });
    MenuRegistry::Open(QString::fromLatin1(item), TMenuContext{});
    return etats.join(QLatin1Char(','));
}

QString Attendu(const QStringList& buttons, const QString& etat)
{
    QStringList out;
    for (const QString& b : buttons) out << b + QLatin1Char(' ') + etat;
    return out.join(QLatin1Char(','));
}

} // namespace

TEST_F(PastYearWrites, TheNotesFormsOfATeacherShowNoWriteButtonInAYearThatMayNotBeWritten)
{
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.item);
        EXPECT_EQ(EtatBoutons(f.item, f.form, f.buttons), Attendu(f.buttons, QStringLiteral("inactif")))
            << DialogTest::Texts().join('\n').toStdString();
    }
    // In a year he may write, the same forms let him write.
    Session().CanEditArchive = true;
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.item);
        EXPECT_EQ(EtatBoutons(f.item, f.form, f.buttons), Attendu(f.buttons, QStringLiteral("actif")))
            << DialogTest::Texts().join('\n').toStdString();
    }
}

TEST_F(PastYearWrites, TheEntryGridSavesNothingInAYearThatMayNotBeWritten)
{
    {
        TFormSaisieNotes f;
        f.Preparer();
        EXPECT_FALSE(f.BitBtnEnregistrer->isEnabled());
        EXPECT_FALSE(f.DispenserToutLeMonde->isEnabled());
        EXPECT_FALSE(f.AnnulerDispenseToutLeMonde->isEnabled());
    }
    Session().CanEditArchive = true;
    TFormSaisieNotes f;
    f.Preparer();
    EXPECT_TRUE(f.BitBtnEnregistrer->isEnabled());
    EXPECT_TRUE(f.DispenserToutLeMonde->isEnabled());
}

TEST_F(PastYearWrites, TheSequenceMarksComputationRefusesAndWritesNothing)
{
    const int avant = Count(QStringLiteral("notes_sequentielles"));
    EXPECT_FALSE(CalculNotesSequentiellesClasses(QStringLiteral("1"), {QStringLiteral("6A")}));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].contains(QStringLiteral("ne peuvent être modifiées que par un utilisateur ayant le droit « Modifier les Archives »")))
        << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("notes_sequentielles")), avant);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // With "Modifier les Archives" the same computation writes the class's rows.
    Session().CanEditArchive = true;
    DialogTest::Reset();
    EXPECT_TRUE(CalculNotesSequentiellesClasses(QStringLiteral("1"), {QStringLiteral("6A")}));
    EXPECT_GT(Count(QStringLiteral("notes_sequentielles"), QStringLiteral("`sequence` = '1'")), 0);
}
