// Students' writes that another workstation's change meets between what a form read and its save,
// or at the same moment: one national number per student, held by the writes themselves (and by
// the schema's key, given to a year made before it at such a write); an orientation to a series
// deleted meanwhile; a suspension of a student moved meanwhile. Each refusal names what changed
// and leaves nothing written (no row, no journal row).

#include "StudentFormsFixture.h"
#include "AutrePoste.h"
#include "DernierMessage.h"
#include "Poste.h"

#include "ConsultElvU.h"
#include "DonneesConsultationEleves.h"
#include "DonneesExamens.h"
#include "DonneesModificationEleve.h"
#include "DonneesNouvelEleve.h"
#include "DonneesTransfert.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "UniteOrientation.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

class StudentsMeanwhile : public StudentFormsTest {
protected:
    void SetUp() override
    {
        StudentFormsTest::SetUp();
        Session().Login = QStringLiteral("admin");
    }

    // Another workstation does its work (saying nothing) and ends before the test goes on.
    static void AutrePoste(const std::function<void()>& travail)
    {
        const qsizetype avant = DialogTest::Texts().size();
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
        EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList());
    }

    // A new student of the class with the national number given, as the registration form saves him.
    static bool Inscrire(const QString& nom, const QString& classe, const QString& matNational)
    {
        TNouvelEleve e;
        e.Nom = nom;
        e.Prenom = QStringLiteral("Paul");
        e.Sexe = QStringLiteral("M");
        e.Classe = classe;
        e.MatNational = matNational;
        return EcrireNouvelEleve(e, QStringLiteral("admin"), Session().Annee);
    }

    bool CleMatriculeNationalPresente()
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() AND "
                                     "table_name = 'eleve' AND index_name = 'uq_eleve_mat_nationnal'"))
                   .toInt() > 0;
    }
    // The year database as made before the schema held national numbers unique.
    void SansCle()
    {
        if (CleMatriculeNationalPresente())
            Exec(QStringLiteral("ALTER TABLE eleve DROP INDEX uq_eleve_mat_nationnal, DROP COLUMN cle_mat_nationnal"));
    }
    // The students holding a national number as the key compares it.
    QStringList Titulaires(const QString& forme)
    {
        QStringList out;
        for (const QVariantList& r :
             Rows(QStringLiteral("SELECT mat FROM eleve WHERE UPPER(REPLACE(mat_nationnal, ' ', '')) = '%1' ORDER BY mat").arg(forme)))
            out << r.value(0).toString();
        return out;
    }
};

} // namespace

// A national number checked free by the form, then given to another student by another workstation
// before the save: the registration and the modification are refused naming that student, in a
// year that holds the key and in one made before it (which gets the key at that write).
TEST_F(StudentsMeanwhile, OneNationalNumberIsOneStudentsWhicheverWriteGivesIt)
{
    const struct {
        const char* cas;
        std::function<bool()> verifier;  // the form's check
        std::function<bool()> ecrire;    // the save
        QString suite;                   // the end of its refusal
    } cas[] = {
        {"a registration", [] { return !MatriculeNationnalAlreadyUsed(QString(), QStringLiteral("N-777")); },
         [] { return Inscrire(QStringLiteral("NOUVEAU"), QStringLiteral("6A"), QStringLiteral("N-777")); },
         QStringLiteral("L'élève n'est pas enregistré.")},
        {"a change of a student's record", [] { return !MatriculeNationnalAlreadyUsed(QStringLiteral("E5"), QStringLiteral("N-777")); },
         [] {
             TModificationEleve m;
             m.Matricule = QStringLiteral("E5");
             m.Nom = QStringLiteral("Ze");
             m.Prenom = QStringLiteral("Paul");
             m.Classe = QStringLiteral("6B");
             m.Nationalite = QStringLiteral("CM");
             m.MatNational = QStringLiteral("N-777");
             return EnregistrerModificationEleve(m);
         },
         QStringLiteral("La fiche n'est pas enregistrée.")},
    };
    for (const bool cle : {true, false}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.cas) + (cle ? ", the year holding the key" : ", a year made before the key"));
            DialogTest::Reset();
            ASSERT_TRUE(c.verifier());
            AutrePoste([] { ASSERT_TRUE(Inscrire(QStringLiteral("AUTRE"), QStringLiteral("6B"), QStringLiteral("n-7 77"))); });
            const QString autre = Titulaires(QStringLiteral("N-777")).value(0);
            if (!cle) SansCle();
            const int journal = Count(QStringLiteral("journal")), personnes = Count(QStringLiteral("personne"));
            EXPECT_FALSE(c.ecrire());
            EXPECT_EQ(DialogTest::Texts(),
                      QStringList{QStringLiteral("Le matricule national « N-777 » est déjà celui de l'élève %1 - AUTRE Paul (classe 6B), "
                                                 "enregistré sur ce poste ou sur un autre. ")
                                      .arg(autre)
                                  + c.suite});
            EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
            EXPECT_EQ(Titulaires(QStringLiteral("N-777")), QStringList{autre});
            EXPECT_EQ(Count(QStringLiteral("journal")), journal);
            EXPECT_EQ(Count(QStringLiteral("personne")), personnes);
            EXPECT_TRUE(CleMatriculeNationalPresente());
            DeleteEleves(QStringLiteral("admin"), {autre});
        }
    }

    // Two registrations of one number at the same moment, in a year made before the key: the second
    // waits for the first, then is refused naming the student it registered.
    SansCle();
    DialogTest::Reset();
    Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB; INSERT INTO pause_poste VALUES (1, 0)"));
    Direct->Execute(QStringLiteral("CREATE TRIGGER pause_personne BEFORE INSERT ON personne FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                   "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    {
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        TPoste premier([] {
            TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            Inscrire(QStringLiteral("PREMIER"), QStringLiteral("6B"), QStringLiteral("N-888"));
        });
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, premier)) << "the first registration did not stop";
        TPoste second([] { Inscrire(QStringLiteral("SECOND"), QStringLiteral("5A"), QStringLiteral("n-888")); });
        EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, second)) << "the second registration did not wait for the first";
        EXPECT_EQ(tenant.Finir(), QString());
        EXPECT_EQ(premier.Attendre(), QString());
        EXPECT_EQ(second.Attendre(), QString());
    }
    const QString premier = Titulaires(QStringLiteral("N-888")).value(0);
    EXPECT_EQ(Titulaires(QStringLiteral("N-888")), QStringList{premier});
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Le matricule national « n-888 » est déjà celui de l'élève %1 - PREMIER Paul (classe 6B), "
                                         "enregistré sur ce poste ou sur un autre. L'élève n'est pas enregistré.")
                              .arg(premier)});
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("nom = 'SECOND'")), 0);
}

// The orientation's question is up when another workstation deletes the series: the save is
// refused naming it, and nobody is oriented to a series that does not exist.
TEST_F(StudentsMeanwhile, AnOrientationToASeriesDeletedMeanwhileOrientsNobody)
{
    Exec(QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'A'), (3, 'D'); UPDATE eleve SET orientation_serie = 1 WHERE mat = 'E5'"));
    TFormOrientation f;
    ASSERT_TRUE(f.Preparer());
    f.ComboBoxSection->setCurrentIndex(f.ComboBoxSection->findText(QStringLiteral("Général")));
    f.ComboBoxSerie->setCurrentIndex(f.ComboBoxSerie->findText(QStringLiteral("D")));
    for (int i = 0; i < f.CheckListBoxEleves->count(); ++i)
        if (f.CheckListBoxEleves->item(i)->text().startsWith(QStringLiteral("E1 ")))
            f.CheckListBoxEleves->item(i)->setCheckState(Qt::Checked);
    const QStringList avant = Dump(QStringLiteral("eleve"), QStringLiteral("mat, IFNULL(orientation_serie, '-')"));
    DialogTest::AnswerAfter(mrYes, [] { AutrePoste([] { ASSERT_TRUE(EcrireExamensSeries([] { SupprimerSerie(3, QStringLiteral("D")); })); }); });
    f.BitBtnEditeFiche->click();
    EXPECT_EQ(DialogTest::Texts().mid(1), QStringList{"La série « D » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                                      "Rien n'a été enregistré."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, IFNULL(orientation_serie, '-')")), avant);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// The suspension's question is up when another workstation moves the student to another class:
// the head count of the class he is in now leaves him out, and every class's count is its number
// of attending students.
TEST_F(StudentsMeanwhile, ASuspensionRecountsTheClassTheStudentIsInWhenItIsSaved)
{
    TConsultElv b;
    b.Preparer(TMenuContext{});
    int ligne = -1;
    for (int r = 0; r < b.DBGrid1->rowCount(); ++r)
        if (b.DBGrid1->item(r, 0)->text() == QStringLiteral("E2")) ligne = r;
    ASSERT_GE(ligne, 0);
    b.SelectionnerLigne(ligne);
    DialogTest::AnswerAfter(mrYes, [] {
        AutrePoste([] {
            const TResultatTransfert r = TransfererEleves({{QStringLiteral("E2"), QStringLiteral("Bella"), QStringLiteral("Ines")}},
                                                          QStringLiteral("6A"), QStringLiteral("6B"), QStringLiteral("admin"));
            ASSERT_EQ(r.Acceptes.size(), 1);
        });
    });
    b.BitBtnReactiverSuspendre->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(idclasse, '/', exclu) FROM eleve WHERE mat = 'E2'")).toString(), QStringLiteral("6B/2"));
    for (const QVariantList& r : Rows(QStringLiteral("SELECT C.code, C.effectif, (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code "
                                                     "AND E.exclu = '0') FROM classe C ORDER BY C.code")))
        EXPECT_EQ(r.value(1).toInt(), r.value(2).toInt()) << r.value(0).toString().toStdString();
    EXPECT_EQ(Effectif(QStringLiteral("6B")), 1);
}
