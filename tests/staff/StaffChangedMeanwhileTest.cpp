// Staff members, their grades, functions and accounts changed by another workstation between what
// a form read and its save (or while its question is up): the write checks its rules again under
// the guard rows the competing write takes, refuses in French naming what changed, and writes
// nothing (no row, no journal row). A staff member's deletion closes his teacher's account in the
// same write, and is refused while a class, a subject or a department needs him.

#include "ConsultationEnseignant.h"
#include "CreerCompteEnseignant.h"
#include "DonneesComptesEnseignants.h"
#include "DonneesConnexion.h"
#include "DonneesDepartements.h"
#include "DonneesFichePersonnel.h"
#include "DonneesFonctions.h"
#include "DonneesGrades.h"
#include "DonneesMatieresClasse.h"
#include "DonneesParametresClasse.h"
#include "DonneesPersonnel.h"
#include "DonneesUtilisateurs.h"
#include "FonctionPersonnel.h"
#include "Poste.h"
#include "StaffFixture.h"
#include "StaffListes.h"
#include "UniteCUtilisateur.h"
#include "UniteGrade.h"
#include "enregpersU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {
// Gives the first row whose first column reads exactly texte, or -1 when no row does. The grids
// here show a matricule or a code in that column, so the whole value has to be passed, as
// displayed. item() is read without a null check: each row walked needs a filled first cell.
int LigneDe(const QTableWidget* grid, const QString& texte)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == texte) return r;
    return -1;
}

// What the staff entry form saves for a staff member of the fixture, as typed there.
TSaisiePersonnel Saisie(const QString& mat, const QString& nom)
{
    // Grade and function keep the defaults of TSaisiePersonnel; a test that needs one sets IdGrade
    // or IdFonction on the returned value before saving it.
    TSaisiePersonnel s;
    s.Matricule = mat;
    s.Civilite = QStringLiteral("Monsieur");
    s.Nom = nom;
    s.Statut = QStringLiteral("Fonctionnaire");
    // The number and the name of the department travel together, so a caller that changes one must
    // change the other to match.
    s.Departement = 1;
    s.NomDepartement = QStringLiteral("Sciences");
    // One date serves all three fields, which keeps entry, nomination and start of service
    // consistent with each other.
    s.DateEntreeAdministration = s.DateNomination = s.DatePriseService = QDate(2010, 9, 1);
    return s;
}
} // namespace

// The tests share one pattern. A form or a check reads the database, AutrePoste commits a
// competing change, then the form's save or deletion runs on what is now stale. Where the change
// must land while a confirmation is on screen, AutrePoste is called inside
// DialogTest::AnswerAfter; otherwise it stands between the reading and the save.
class StaffChangedMeanwhile : public StaffTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the rows below are added to its data, including the staff
        // members that M("A01"), M("A02") and M("B01") designate.
        StaffTest::SetUp();
        // The level goes in before the classes that carry its code. Grade and function get the
        // fixed id 3, because the tests delete and assign them by that number rather than looking
        // them up.
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('6E', 'Sixième', 1);"
                            "INSERT INTO classe(code, lib, niv, id_langue) VALUES('6A', 'Sixième A', '6E', 1), ('6B', 'Sixième B', '6E', 1);"
                            "INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques');"
                            "INSERT INTO grade(id, code, intitule, volume_horaire_hebdomadaire) VALUES (3, 'IEG', 'Instituteur', 25);"
                            "INSERT INTO fonction(id, code, nom) VALUES (3, 'SUR', 'Surveillant')"));
    }
    // Another workstation does its work and ends before the test goes on.
    static void AutrePoste(const std::function<void()>& travail)
    {
        // The work runs under its own TPoste, and Attendre is called before returning, so its
        // writes are finished when the caller reads the database again. The lambdas capture locals
        // of the tests by reference, which this wait also makes possible.
        TPoste poste(travail);
        // An empty text is the expected outcome. An ASSERT that fails inside the work leaves only
        // the lambda, not the test that called AutrePoste, so the test's own checks still run
        // afterwards.
        EXPECT_EQ(poste.Attendre(), QString());
    }
    // Counts the whole table, whatever the kind of entry. A test takes this number after the
    // competing write and compares it after the refusal: an equal count shows that the refused
    // operation journaled nothing.
    int Journal() { return Count(QStringLiteral("journal")); }
    QString Etat(const QString& login) { return Scalar(QStringLiteral("SELECT etat FROM utilisateur WHERE login = '%1'").arg(login)).toString(); }
};

// While "Confirmez-vous cette suppression?" is up, another workstation creates the teacher's
// account: the deletion closes it in the same write, says so, and journals it; the account no
// longer logs in, and cannot be activated again while his record is gone.
TEST_F(StaffChangedMeanwhile, ATeachersDeletionClosesHisAccountAndItOpensNothingAfterwards)
{
    TConsultationEnseignantForm list;
    list.Preparer(true);
    list.DBGrid1->selectRow(LigneDe(list.DBGrid1, M("B01")));
    // The answer is registered before the click, because the click itself opens the question. The
    // lambda runs while the question is shown, then Yes is given: the account appears after the
    // form has asked, so only a check made at the time of the write can find it.
    DialogTest::AnswerAfter(mrYes, [&] {
        AutrePoste([&] {
            // The name ends with a space because this teacher has no first name: it is the
            // surname, a separator and nothing. The messages show it without that space, as "ZOA".
            const TCUtilisateur compte(M("B01"), M("B01"), QStringLiteral("1"), QStringLiteral("ZOA "), QStringLiteral("1"));
            ASSERT_TRUE(CreerComptesEnseignants({&compte}));
        });
    });
    list.BitBtnSupprimerClick();
    // The comparison covers the full list in order, so an additional dialog, or a missing one,
    // fails the test as much as a wrong text.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Confirmez-vous cette suppression?"),
                           QStringLiteral("Le membre du personnel %1 -- ZOA a été supprimé ; son compte « %1 » a été fermé.").arg(M("B01"))}));
    // The staff row goes but the account row stays, with its state at "0". Closing it instead of
    // deleting it keeps the login present for the checks that follow.
    EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1'").arg(M("B01"))), 0);
    EXPECT_EQ(Etat(M("B01")), QStringLiteral("0"));
    // The highest numero is the latest entry. Both %1 in the expected text are filled by the
    // single arg call, which replaces every occurrence of the lowest marker.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM journal ORDER BY numero DESC LIMIT 1")).toString(),
              QStringLiteral("Désactivation de l'utilisateur %1 : le membre du personnel %1 a été supprimé").arg(M("B01")));
    // The account is still found with its login and password. What bars it is what comes back with
    // it: the state "0", and Personnel false since no staff member has this matricule any more.
    const auto compte = DonneesConnexion::Compte(M("B01"), M("B01"));
    ASSERT_TRUE(compte.has_value());
    EXPECT_EQ(compte->Etat, QStringLiteral("0"));
    EXPECT_FALSE(compte->Personnel);

    // Clears the two dialogs recorded above, so that the next comparison holds the refusal alone.
    DialogTest::Reset();
    const int journal = Journal();
    // The account is at "0" here, so this call asks for its activation. The refusal must leave
    // both the state and the journal as they were, which the two checks after the message verify.
    EXPECT_FALSE(DonneesUtilisateurs::ChangerEtat(M("B01"), false));
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le compte « %1 » est celui d'un enseignant qui ne fait plus partie du "
                                                              "personnel (sa fiche a été supprimée, sur ce poste ou sur un autre) : il ne "
                                                              "peut pas être activé. Rien n'a été enregistré.")
                                                   .arg(M("B01"))});
    EXPECT_EQ(Etat(M("B01")), QStringLiteral("0"));
    EXPECT_EQ(Journal(), journal);
    // A staff member without an account is deleted as before.
    DialogTest::Reset();
    // The "?" is a marker that no deletion would produce: finding an empty text afterwards proves
    // that SupprimerPersonnel wrote to the variable, and did not just leave it alone.
    QString ferme = QStringLiteral("?");
    EXPECT_TRUE(SupprimerPersonnel(M("A01"), QStringLiteral("MBARGA Jean Paul"), &ferme));
    EXPECT_EQ(ferme, QString());
    // With an empty login the sentence ends after "a été supprimé"; with "B01"'s login, in the
    // first part of this test, it went on with the closed account.
    EXPECT_EQ(MessagePersonnelSupprime(M("A01"), QStringLiteral("MBARGA Jean Paul"), ferme),
              QStringLiteral("Le membre du personnel %1 -- MBARGA Jean Paul a été supprimé.").arg(M("A01")));
}

// While the question is up, another workstation gives the staff member what needs him (a class's
// subject, a class, a department), or deletes him: the deletion is refused naming it, and deletes
// nothing.
TEST_F(StaffChangedMeanwhile, WhatAnotherWorkstationGaveHimMeanwhileRefusesHisDeletion)
{
    // Each case gives the competing write, the refusal it must cause and whether the staff member
    // is still there afterwards. The deletion comes last because the earlier cases need the same
    // teacher to exist.
    const struct {
        const char* cas;
        std::function<void(const QString&)> autre;
        QString refus;
        // False only where the competing write is itself the deletion; the expected row counts are
        // then 0 instead of 1.
        bool resteLa;
    } cas[] = {
        {"a class's subject",
         [](const QString& mat) { ASSERT_TRUE(AjouterMatiereClasse({QStringLiteral("6A"), QStringLiteral("MATH"), mat, 1, 2, 1})); },
         QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'une matière (Mathématiques en 6A).\r\n"
                        "Bien vouloir annuler tous les cours en question via TALVEN Duruzi"),
         true},
        {"a class as its head teacher",
         [](const QString& mat) { ASSERT_TRUE(EnregistrerParametresClasse(QStringLiteral("6B"), 5, mat, mat)); },
         QStringLiteral("Impossible d'effectuer cette opération\r\nCe membre du personnel est le professeur titulaire de la classe 6B.\r\n"
                        "Désignez-en un autre dans Paramètres > Paramétrer les classes, puis supprimez-le."),
         true},
        {"a department as its leader",
         [](const QString& mat) { ASSERT_TRUE(ModifierDepartement(3, QStringLiteral("Sport"), mat)); },
         QStringLiteral("Impossible d'effectuer cette opération\r\nCe membre du personnel est l'animateur pédagogique du département "
                        "« Sport ».\r\nDésignez-en un autre dans Fichier > Département, puis supprimez-le."),
         true},
        {"deleted", [](const QString& mat) { ASSERT_TRUE(SupprimerPersonnel(mat)); },
         QStringLiteral("Le membre du personnel « %1 -- ZOA » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                        "Rien n'a été enregistré."),
         false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        const QString mat = M("B01");
        TConsultationEnseignantForm list;
        list.Preparer(true);
        list.DBGrid1->selectRow(LigneDe(list.DBGrid1, mat));
        // Filled inside the callback, once the competing write has ended, since that write may
        // journal on its own account. A count taken before it would blame the refused deletion for
        // those entries.
        int journal = 0;
        DialogTest::AnswerAfter(mrYes, [&] {
            AutrePoste([&] { c.autre(mat); });
            journal = Journal();
        });
        list.BitBtnSupprimerClick();
        // Only the last case has a %1 in its refusal. For the others arg finds no marker and
        // returns the text unchanged, with a warning from Qt in the log.
        EXPECT_EQ(DialogTest::Texts(), (QStringList{QStringLiteral("Confirmez-vous cette suppression?"), c.refus.arg(mat)}));
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        // A staff member is held in two tables, personnel and personne. Both are counted, so a
        // deletion refused halfway, with one of the two rows already gone, would show.
        EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1'").arg(mat)), c.resteLa ? 1 : 0);
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = '%1'").arg(mat)), c.resteLa ? 1 : 0);
        EXPECT_EQ(Journal(), journal);
        // A refusal has to end the transaction it opened. One left open would keep its locks on
        // the guard rows and hold up the next workstation.
        EXPECT_FALSE(TransactionOpen());
        // What he was given is taken back for the next case.
        Exec(QStringLiteral("DELETE FROM classe_matiere; UPDATE classe SET prof_titulaire = NULL; "
                            "UPDATE departement SET animateur_pedagogique = NULL"));
    }
}

// While the question of the teachers' accounts is up, another workstation deletes one of them, or
// gives him his account: the batch is refused naming him, and no account is created.
TEST_F(StaffChangedMeanwhile, AnAccountForATeacherDeletedOrGivenOneMeanwhileIsNotCreated)
{
    const struct {
        const char* cas;
        // ligne is the text of the check list, made of the title and the name: "Monsieur "
        // followed by "ZOA " gives "Monsieur ZOA ", trailing space included. It must match exactly
        // or the line is not ticked.
        QString mat, ligne, nom;
        bool supprime;
        QString refus;
    } cas[] = {
        {"deleted", M("B01"), QStringLiteral("Monsieur ZOA "), QStringLiteral("ZOA "), true,
         QStringLiteral("Le membre du personnel « %1 -- ZOA » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Aucun "
                        "compte n'a été créé.")},
        {"given an account", M("A02"), QStringLiteral("Madame N'DIAYE Awa"), QStringLiteral("N'DIAYE Awa"), false,
         QStringLiteral("Le membre du personnel « %1 -- N'DIAYE Awa » a déjà un compte, créé sur ce poste ou sur un autre. Aucun compte "
                        "n'a été créé.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        TFormCreerCompteEnseignant f;
        // The list is filled again from the database for each case, so the teacher deleted in the
        // first one is no longer offered in the second.
        f.RefreshCheckListBoxEnseignant();
        for (int i = 0; i < f.CheckListBoxEnseignants->count(); ++i) {
            const QString t = f.CheckListBoxEnseignants->item(i)->text();
            // Each line is set one way or the other, which leaves nothing to a default state.
            // MBARGA is ticked in both cases though nothing is wrong with him: he shows that one
            // refused teacher stops the whole batch.
            f.CocherLigne(i, t == c.ligne || t == QStringLiteral("Monsieur MBARGA Jean Paul"));
        }
        // Stops here if a label no longer matches. With the targeted teacher left unticked, the
        // batch would have no reason to be refused and the later failures would mislead.
        ASSERT_EQ(f.NombreCoches(), 2);
        int journal = 0;
        DialogTest::AnswerAfter(mrYes, [&] {
            AutrePoste([&] {
                if (c.supprime) {
                    ASSERT_TRUE(SupprimerPersonnel(c.mat));
                    return;
                }
                const TCUtilisateur compte(c.mat, c.mat, QStringLiteral("1"), c.nom, QStringLiteral("1"));
                ASSERT_TRUE(CreerComptesEnseignants({&compte}));
            });
            // Taken after the competing write, which may have added journal entries of its own.
            journal = Journal();
        });
        f.BitBtnCreerCompteClick();
        // An ASSERT rather than an EXPECT, because the next line reads the second element of the
        // list.
        ASSERT_EQ(DialogTest::Texts().size(), 2);
        EXPECT_EQ(DialogTest::Texts()[1], c.refus.arg(c.mat));
        // MBARGA's account must not remain from a batch that stopped at the other teacher.
        EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = '%1'").arg(M("A01"))), 0);
        // A deleted teacher has no account; the other one has exactly the one the competing
        // workstation created, neither removed nor doubled.
        EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = '%1'").arg(c.mat)), c.supprime ? 0 : 1);
        EXPECT_EQ(Journal(), journal);
    }
    // One login, one staff member: the account editor's teacher account too.
    DialogTest::Reset();
    // The check passes at this moment and is out of date one line later. CreerCompte therefore
    // cannot rely on it and has to look for the matricule again when it writes.
    ASSERT_TRUE(DonneesUtilisateurs::EstMatriculePersonnel(M("A01")));
    AutrePoste([this] { ASSERT_TRUE(SupprimerPersonnel(M("A01"))); });
    EXPECT_FALSE(DonneesUtilisateurs::CreerCompte(M("A01"), QStringLiteral("Mbarga"), QStringLiteral("secret1"), true));
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Si cet utilisateur est un enseignant, son login doit correspondre à son "
                                                              "matricule : aucun membre du personnel n'a le matricule « %1 » (il a pu être "
                                                              "supprimé, sur ce poste ou sur un autre). Rien n'a été enregistré.")
                                                   .arg(M("A01"))});
    EXPECT_EQ(Count(QStringLiteral("utilisateur"), QStringLiteral("login = '%1'").arg(M("A01"))), 0);
}

// The entry form read a staff member; another workstation deleted him: the save says so, writes
// no row (no photo row of nobody), and the form stays open with what was typed.
TEST_F(StaffChangedMeanwhile, ARecordOfAStaffMemberDeletedMeanwhileIsNotSaved)
{
    // A photo is chosen as well, so that the save would have a photo to store in addition to the
    // staff member's data.
    const QString photo = Bmp(QStringLiteral("photo.bmp"), Qt::red);
    TConsultationEnseignantForm list;
    list.Preparer(true);
    list.DBGrid1->selectRow(LigneDe(list.DBGrid1, M("A01")));
    // The form is filled from ClientDataSet1, not from the grid, so the selected row has to be
    // resolved there before PreparerModification.
    ASSERT_TRUE(LigneCourante(list.DBGrid1, list.ClientDataSet1));
    TEnregPers f;
    f.PreparerModification(list.ClientDataSet1);
    f.EditPrenom->setText(QStringLiteral("Jean-Paul"));
    // The path is registered before the button that asks for a file is clicked.
    DialogTest::AnswerPath(photo);
    f.BitBtn1Click();
    AutrePoste([this] { ASSERT_TRUE(SupprimerPersonnel(M("A01"))); });
    // Drops whatever was recorded while the photo was chosen and the staff member deleted, leaving
    // only what the save says.
    DialogTest::Reset();
    f.BitBtnEnregistrerClick();
    // The name in the message is "Jean-Paul" as typed, not "Jean Paul" as stored: the row is gone,
    // so the form's own values identify him.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le membre du personnel « %1 -- MBARGA Jean-Paul » n'existe plus : il a "
                                                              "été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré.")
                                                   .arg(M("A01"))});
    EXPECT_NE(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.EditPrenom->text(), QStringLiteral("Jean-Paul"));
    EXPECT_EQ(PhotoState(M("A01")), QStringLiteral("none"));
    for (const char* t : {"personne", "personnel"})
        EXPECT_EQ(Count(QLatin1String(t), QStringLiteral("mat = '%1'").arg(M("A01"))), 0) << t;
    // The whole journal is empty: neither the deletion of a staff member without an account nor
    // the refused save adds an entry.
    EXPECT_EQ(Journal(), 0);
}

// The entry form showed a department, grade or function; another workstation deleted it: the save
// is refused naming it, and no staff member of nothing is stored.
TEST_F(StaffChangedMeanwhile, AStaffMemberIsNotSavedIntoADepartmentGradeOrFunctionDeletedMeanwhile)
{
    const struct {
        const char* cas;
        // The object name of the combo box, used with findChild, so that one loop body serves the
        // three lists.
        const char* liste;
        QString choix;
        std::function<void()> autre;
        QString refus;
    } cas[] = {
        {"department", "ComboBoxDepartement", QStringLiteral("Sport"), [] { ASSERT_TRUE(SupprimerDepartement(3)); },
         QStringLiteral("Le département « Sport » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été "
                        "enregistré.")},
        {"grade", "ComboBoxGrade", QStringLiteral("Instituteur"), [] { ASSERT_TRUE(SupprimerGrade(3)); },
         QStringLiteral("Le grade « Instituteur » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été "
                        "enregistré.")},
        {"function", "ComboBoxFonction", QStringLiteral("Surveillant"), [] { ASSERT_TRUE(SupprimerFonction(3)); },
         QStringLiteral("La fonction « Surveillant » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été "
                        "enregistré.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        TEnregPers f;
        f.PreparerAjout(true);
        // The form draws the matricule itself; it is kept to check below that no photo was stored
        // under it.
        const QString mat = f.EditMatricule->text();
        f.ComboBoxCivilite->setCurrentIndex(f.ComboBoxCivilite->findText(QStringLiteral("Monsieur")));
        f.EditNom->setText(QStringLiteral("EKO"));
        auto* liste = f.findChild<QComboBox*>(QLatin1String(c.liste));
        ASSERT_NE(liste, nullptr);
        liste->setCurrentIndex(liste->findText(c.choix));
        // findText gives -1 for an absent entry, and the combo box would then be left without a
        // selection. This check makes sure the form really holds the choice that is about to
        // disappear.
        ASSERT_EQ(liste->currentText(), c.choix);
        // The row is deleted after the lists were filled, so the form still shows the choice and
        // sends it. Each case removes a row of a different table, which is why nothing has to be
        // restored between them.
        AutrePoste(c.autre);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("nom = 'EKO'")), 0);
        EXPECT_EQ(PhotoState(mat), QStringLiteral("none"));
    }
}

// While the question of a grade's or a function's deletion is up, another workstation gives it to a
// staff member, or deletes it: the deletion is refused, and the staff member keeps what he holds.
TEST_F(StaffChangedMeanwhile, AGradeOrFunctionGivenOrDeletedMeanwhileIsNotDeleted)
{
    // This table and the next are indexed by sorte: 0 for the grade, 1 for the function.
    const QString utilise[] = {QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant ce grade."),
                               QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant cette "
                                              "fonction.")};
    const QString partis[] = {QStringLiteral("Le grade « IEG » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien "
                                             "n'a été enregistré."),
                              QStringLiteral("La fonction « SUR » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                             "Rien n'a été enregistré.")};
    for (int sorte = 0; sorte < 2; ++sorte) {
        const bool grade = sorte == 0;
        SCOPED_TRACE(grade ? "grade" : "function");
        // "Given" runs before "deleted" because it leaves the row with id 3 in place for the
        // second pass; the reverse order would need it restored in between.
        for (bool supprime : {false, true}) {
            SCOPED_TRACE(supprime ? "deleted meanwhile" : "given meanwhile");
            DialogTest::Reset();
            TFormGrade g;
            TFormFonctionPersonnel fo;
            // Both forms are built, but only the one under test is prepared and clicked.
            QTableWidget* grille = grade ? g.DBGrid1 : fo.DBGrid1;
            if (grade) g.Preparer();
            else fo.Preparer();
            grille->selectRow(LigneDe(grille, grade ? QStringLiteral("IEG") : QStringLiteral("SUR")));
            DialogTest::AnswerAfter(mrYes, [&] {
                AutrePoste([&] {
                    if (supprime) {
                        ASSERT_TRUE(grade ? SupprimerGrade(3) : SupprimerFonction(3));
                        return;
                    }
                    // The competing write is a full save of the existing teacher, hence the true;
                    // a new matricule is saved with false further down. Only the grade or the
                    // function differs from the plain entry.
                    TSaisiePersonnel s = Saisie(M("B01"), QStringLiteral("ZOA"));
                    if (grade) s.IdGrade = 3;
                    else s.IdFonction = 3;
                    ASSERT_TRUE(EnregistrerPersonnel(s, true));
                });
            });
            if (grade) g.BitBtn5Click();
            else fo.BitBtnSupprimerClick();
            ASSERT_EQ(DialogTest::Texts().size(), 2);
            EXPECT_EQ(DialogTest::Texts()[1], supprime ? partis[sorte] : utilise[sorte]);
            // When the row was given away, both ends are checked: the grade or function still
            // exists and the teacher still refers to it. A deletion that merely emptied his column
            // would pass the first check and fail the second.
            if (!supprime) {
                EXPECT_EQ(Count(grade ? QStringLiteral("grade") : QStringLiteral("fonction"), QStringLiteral("id = 3")), 1);
                EXPECT_EQ(Count(QStringLiteral("personnel"), QStringLiteral("mat = '%1' AND %2 = 3")
                                                                  .arg(M("B01"), grade ? QStringLiteral("id_grade") : QStringLiteral("id_fonction"))),
                          1);
                // Frees the row again. Otherwise the competing deletion of the next pass would
                // find it in use, and its ASSERT_TRUE would fail.
                Exec(QStringLiteral("UPDATE personnel SET id_grade = NULL, id_fonction = NULL WHERE mat = '%1'").arg(M("B01")));
            }
        }
        // Puts back whichever row the last pass deleted. The NOT EXISTS condition skips the one
        // still present, so id 3 is never inserted twice.
        Exec(QStringLiteral("INSERT INTO grade(id, code, intitule) SELECT 3, 'IEG', 'Instituteur' FROM DUAL WHERE NOT EXISTS "
                            "(SELECT 1 FROM grade WHERE id = 3); INSERT INTO fonction(id, code, nom) SELECT 3, 'SUR', 'Surveillant' "
                            "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM fonction WHERE id = 3)"));
    }
}

// A grade's or a function's modification whose row another workstation deleted is refused, never
// told "modifié"; a code or a name another workstation gave meanwhile is refused naming its holder,
// and stored once.
TEST_F(StaffChangedMeanwhile, GradesAndFunctionsGoneOrTakenMeanwhileAreNotSaved)
{
    {
        TFormGrade g;
        g.Preparer();
        g.DBGrid1->selectRow(LigneDe(g.DBGrid1, QStringLiteral("IEG")));
        g.BitBtn4Click();
        g.EditIntitule->setText(QStringLiteral("Instituteur principal"));
        // The new title is already typed when the row disappears, so the save works on an id that
        // no longer matches anything.
        AutrePoste([] { ASSERT_TRUE(SupprimerGrade(3)); });
        DialogTest::Reset();
        g.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le grade « IEG » n'existe plus : il a été supprimé, sur ce poste ou "
                                                                  "sur un autre. Rien n'a été enregistré.")});
        // The pattern covers both the old title and the typed one: the save must neither bring the
        // row back nor insert it under the new title.
        EXPECT_EQ(Count(QStringLiteral("grade"), QStringLiteral("intitule LIKE 'Instituteur%'")), 0);
    }
    {
        TFormFonctionPersonnel fo;
        fo.Preparer();
        fo.DBGrid1->selectRow(LigneDe(fo.DBGrid1, QStringLiteral("SUR")));
        fo.BitBtnModifierClick();
        fo.EditNom->setText(QStringLiteral("Surveillant général"));
        AutrePoste([] { ASSERT_TRUE(SupprimerFonction(3)); });
        DialogTest::Reset();
        fo.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fonction « SUR » n'existe plus : elle a été supprimée, sur ce poste "
                                                                  "ou sur un autre. Rien n'a été enregistré.")});
        EXPECT_EQ(Count(QStringLiteral("fonction"), QStringLiteral("nom LIKE 'Surveillant%'")), 0);
    }
    // The checks of the forms pass, then another workstation takes the code or the name.
    DialogTest::Reset();
    // The title comes first here and the code second, the reverse of AjouterGrade below; both are
    // strings, so swapping them would compile. The function pair has the same difference.
    ASSERT_EQ(DoublonGrade(QStringLiteral("Agent"), QStringLiteral("AGT"), -1), TDoublon::Aucun);
    // The code differs from "AGT" only by its case, and the title is another one, so the refusal
    // can come from the code alone.
    AutrePoste([] { ASSERT_TRUE(AjouterGrade(QStringLiteral("agt"), QStringLiteral("Agent d'entretien"), 40)); });
    EXPECT_FALSE(AjouterGrade(QStringLiteral("AGT"), QStringLiteral("Agent"), 40));
    ASSERT_EQ(DoublonFonction(QStringLiteral("Économe"), QStringLiteral("ECO"), -1), TDoublon::Aucun);
    // Here the codes "INT" and "ECO" differ and the names are the same but for a space: "É conome"
    // counts as "Économe". The message quotes the name as the holder's row has it.
    AutrePoste([] { ASSERT_TRUE(AjouterFonction(QStringLiteral("INT"), QStringLiteral("É conome"), QString())); });
    EXPECT_FALSE(AjouterFonction(QStringLiteral("ECO"), QStringLiteral("Économe"), QString()));
    // One refusal for each of the two rejected additions, in order. The successful additions of
    // the other workstation show no dialog.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Il existe un grade ayant ce code : « agt » (Agent d'entretien), enregistré sur ce poste ou sur "
                                          "un autre. Rien n'a été enregistré."),
                           QStringLiteral("Il existe une fonction avec ce nom : « INT » (É conome), enregistrée sur ce poste ou sur "
                                          "un autre. Rien n'a été enregistré.")}));
    EXPECT_EQ(Count(QStringLiteral("grade"), QStringLiteral("code = 'AGT'")), 1);
    // The pattern ends with "conome" and so matches either spelling; a count of 1 means that only
    // the other workstation's row was stored.
    EXPECT_EQ(Count(QStringLiteral("fonction"), QStringLiteral("nom LIKE '%conome'")), 1);
}

// A new staff member's matricule, free when the form drew it, taken meanwhile by another
// workstation: the save is refused naming who holds it, in French.
TEST_F(StaffChangedMeanwhile, AMatriculeTakenMeanwhileIsRefusedNamingItsHolder)
{
    const struct {
        const char* cas;
        // Receives the matricule at run time, because the form draws it and the table cannot know
        // it in advance.
        std::function<void(const QString&)> autre;
        QString refus;
    } cas[] = {
        {"by a staff member", [](const QString& mat) { ASSERT_TRUE(EnregistrerPersonnel(Saisie(mat, QStringLiteral("AUTRE")), false)); },
         QStringLiteral("Le matricule « %1 » est déjà celui du membre du personnel AUTRE, enregistré sur ce poste ou sur un autre. "
                        "Rien n'a été enregistré : un autre matricule vous est proposé, enregistrez à nouveau.")},
        {"by a student",
         [](const QString& mat) {
             TSQLConnection* c = TQDataModule->TQSQLConnection;
             // The person's row comes before the student's, which refers to the same matricule.
             // Its name, first name and type are what the refusal turns into "l'élève ABENA Luc".
             c->Execute(QStringLiteral("INSERT INTO personne(mat, nom, pnom, typ) VALUES('%1', 'ABENA', 'Luc', 'élève')").arg(mat));
             c->Execute(QStringLiteral("INSERT INTO eleve(mat, idclasse) VALUES('%1', '6A')").arg(mat));
         },
         QStringLiteral("Le matricule « %1 » est déjà celui de l'élève ABENA Luc, enregistré sur ce poste ou sur un autre. Rien n'a "
                        "été enregistré : un autre matricule vous est proposé, enregistrez à nouveau.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        DialogTest::Reset();
        TEnregPers f;
        f.PreparerAjout(true);
        // Saved before the click, since the refusal replaces the content of the field.
        const QString pris = f.EditMatricule->text();
        f.ComboBoxCivilite->setCurrentIndex(f.ComboBoxCivilite->findText(QStringLiteral("Monsieur")));
        f.EditNom->setText(QStringLiteral("EKO"));
        AutrePoste([&] { c.autre(pris); });
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus.arg(pris)});
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("nom = 'EKO'")), 0);
        // The form must already show another matricule, as the message promises, so that saving
        // again does not meet the same holder.
        EXPECT_NE(f.EditMatricule->text(), pris);
    }
}
