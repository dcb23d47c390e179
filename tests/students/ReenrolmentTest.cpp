// Re-enrolment of former students from an earlier school year's database.

#include "StudentFixture.h"

#include "TALVENFonctionsU.h"

#include "DonneesAncienEleve.h"
#include "DonneesClasses.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "UAjouterAncienEleve.h"
#include "UniteCClasse.h"
#include "UniteCSection.h"

#include "AutrePoste.h"
#include "Poste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>

class ReenrolmentTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        Session().Login = QStringLiteral("admin");
        Previous = AddYear(-1);
        PreviousDb = YearDatabaseName(Previous);
        // The earlier year: A1 promoted from 6E (order 1) with a photo and a national number, A2
        // repeating 5E (order 2), A3 in 5E without a decision, E1 (enrolled again this year already).
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO %1.section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Général', 1);
INSERT INTO %1.niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), ('5E', 'Cinquième', 2, 1);
INSERT INTO %1.classe (code, lib, niv, id_langue) VALUES ('6X', 'Sixième X', '6E', 1), ('5X', 'Cinquième X', '5E', 1);
INSERT INTO %1.personne (mat, nom, pnom, nat, tel, adr, typ) VALUES
  ('A1', 'Atangana', 'Marc', 'CM', '677', 'Mvog-Ada', 'élève'), ('A2', 'Biya', 'Rose', 'CM', NULL, NULL, 'élève'),
  ('A3', 'Eto', 'Sam', 'CM', NULL, NULL, 'élève'), ('E1', 'Abena', 'Luc', 'CM', NULL, NULL, 'élève');
INSERT INTO %1.eleve (mat, mat_nationnal, pere, mere, tuteur, dnais, lnais, sexe, idclasse, redoublant, en_regle) VALUES
  ('A1', 'NN-A1', 'Paul', 'Anne', NULL, '2090-01-02', 'Kribi', 'M', '6X', '0', '1'),
  ('A2', NULL, NULL, 'Jeanne', NULL, NULL, 'Bafia', 'F', '5X', '0', '1'),
  ('A3', NULL, NULL, NULL, NULL, NULL, NULL, 'M', '5X', '0', '1'),
  ('E1', NULL, NULL, NULL, NULL, NULL, NULL, 'M', '6X', '0', '1');
INSERT INTO %1.photos (matricule, photo) VALUES ('A1', 'JPEG-A1');
INSERT INTO %1.decision (mat, decision, moyenne) VALUES ('A1', 'Promu(e)', 12.5), ('A2', 'Redouble', 8.25),
  ('E1', 'Promu(e)', 14);
)SQL").arg(QuoteIdentifier(PreviousDb)));
    }

    QList<TAncienEleve> Lire(const TFiltreAnciensEleves& f)
    {
        TSQLConnection c;
        c.SetParams(Server.host, PreviousDb, Server.user, Server.port, Server.password);
        c.Open();
        return LireAnciensEleves(&c, f);
    }
    TFiltreAnciensEleves Filtre() const
    {
        TFiltreAnciensEleves f;
        f.BaseActuelle = YearDb;
        return f;
    }
    static QStringList Mats(const QList<TAncienEleve>& l)
    {
        QStringList out;
        for (const TAncienEleve& e : l) out << e.Matricule;
        return out;
    }

    QString Previous, PreviousDb;
};

TEST_F(ReenrolmentTest, TheListLeavesOutEnrolledStudentsAndFilters)
{
    TFiltreAnciensEleves f = Filtre();
    const QList<TAncienEleve> tous = Lire(f);
    EXPECT_EQ(Mats(tous), (QStringList{"A1", "A2", "A3"}));  // E1 is enrolled this year
    EXPECT_EQ(tous[0].NomComplet, QStringLiteral("Atangana Marc"));
    EXPECT_EQ(tous[0].Ordre, 1);
    EXPECT_EQ(tous[0].MatNational, QStringLiteral("NN-A1"));
    EXPECT_TRUE(tous[2].Moyenne.isNull());

    const struct {
        TFiltreDecision decision;
        const char* operateur;
        double moyenne;
        QStringList attendus;
    } cas[] = {
        {TFiltreDecision::Promu, ">=", 9, {"A1"}},
        {TFiltreDecision::Promu, "<", 9, {}},
        {TFiltreDecision::Redouble, "<=", 8.25, {"A2"}},
        {TFiltreDecision::Redouble, ">", 8.25, {}},
        {TFiltreDecision::Exclu, ">=", 0, {}},
    };
    for (const auto& c : cas) {
        f.Decision = c.decision;
        f.Operateur = QLatin1String(c.operateur);
        f.Moyenne = c.moyenne;
        EXPECT_EQ(Mats(Lire(f)), c.attendus) << c.operateur << c.moyenne;
    }
    f = Filtre();
    f.CodeNiveau = QStringLiteral("5E");
    EXPECT_EQ(Mats(Lire(f)), (QStringList{"A2", "A3"}));
    f = Filtre();
    f.Recherche = QStringLiteral("ANGANA M");  // anywhere in "nom prénom"
    EXPECT_EQ(Mats(Lire(f)), QStringList{"A1"});
    f.RechercheMatricule = true;
    f.Recherche = QStringLiteral("a");  // the start of the matricule
    EXPECT_EQ(Mats(Lire(f)), (QStringList{"A1", "A2", "A3"}));
    f.Recherche = QStringLiteral("1");
    EXPECT_TRUE(Lire(f).isEmpty());
    f = Filtre();
    f.Trich = QStringLiteral("nom; DROP TABLE eleve");
    EXPECT_FALSE(Raised([&] { Lire(f); }).isEmpty());
}

// Nobody is enrolled under an empty matricule, nor under one that no student of the former year
// has (a staff member of that year included): the whole re-enrolment is refused, nothing written.
TEST_F(ReenrolmentTest, OnlyAStudentOfTheFormerYearIsReenrolled)
{
    Exec(QStringLiteral("INSERT INTO %1.personne (mat, nom, pnom, typ) VALUES ('P9', 'Owona', 'Eric', 'personnel')")
             .arg(QuoteIdentifier(PreviousDb)));
    const struct {
        QString matricule, refus;
    } cases[] = {
        {QString(), QStringLiteral("Aucun élève n'est indiqué : une réinscription s'enregistre pour un élève choisi dans la liste des "
                                   "élèves de l'année précédente. Aucun élève n'a été réinscrit.")},
        {QStringLiteral("X9"), QStringLiteral("Aucun élève de l'année précédente n'a le matricule « X9 » : aucun élève n'a été réinscrit.")},
        {QStringLiteral("P9"), QStringLiteral("Aucun élève de l'année précédente n'a le matricule « P9 » : aucun élève n'a été réinscrit.")},
        // A1's, but not to the letter: nobody's.
        {QStringLiteral("a1"), QStringLiteral("Aucun élève de l'année précédente n'a le matricule « a1 » : aucun élève n'a été réinscrit.")},
        {QStringLiteral("A1 "), QStringLiteral("Aucun élève de l'année précédente n'a le matricule « A1  » : aucun élève n'a été réinscrit.")},
    };
    const QList<TAncienEleve> tous = Lire(Filtre());
    const int eleves = Count(QStringLiteral("eleve")), personnes = Count(QStringLiteral("personne"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matricule.toStdString());
        TAncienEleve nouveau = tous[0];
        nouveau.Matricule = c.matricule;
        TReinscription r;
        r.BaseAncienne = PreviousDb;
        r.Eleves = {tous[0], nouveau};
        r.Classe = QStringLiteral("5A");
        r.OrdreNiveau = 2;
        r.Login = QStringLiteral("admin");
        EXPECT_EQ(Raised([&] { EnregistrerAnciensEleves(r); }), c.refus);
        EXPECT_EQ(Count(QStringLiteral("eleve")), eleves);
        EXPECT_EQ(Count(QStringLiteral("personne")), personnes);
        EXPECT_EQ(Count(QStringLiteral("photos")), 0);
        EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 0);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    }
}

// A former student whose national number another student of this year holds (given on another
// workstation since the list was read) is not re-enrolled: the refusal names the holder, in a year
// that holds the key and in one made before it, which gets the key at that write.
TEST_F(ReenrolmentTest, ANationalNumberAnotherStudentHoldsThisYearStopsTheReenrolment)
{
    const QList<TAncienEleve> tous = Lire(Filtre());
    ASSERT_EQ(tous[0].MatNational, QStringLiteral("NN-A1"));
    Exec(QStringLiteral("UPDATE eleve SET mat_nationnal = 'nn-a1' WHERE mat = 'E5'"));
    const auto cle = [this] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() AND "
                                     "table_name = 'eleve' AND index_name = 'uq_eleve_mat_nationnal'"))
                   .toInt() > 0;
    };
    for (const bool avecCle : {true, false}) {
        SCOPED_TRACE(avecCle ? "the year holding the key" : "a year made before the key");
        if (!avecCle) Exec(QStringLiteral("ALTER TABLE eleve DROP INDEX uq_eleve_mat_nationnal, DROP COLUMN cle_mat_nationnal"));
        TReinscription r;
        r.BaseAncienne = PreviousDb;
        r.Eleves = {tous[1], tous[0]};
        r.Classe = QStringLiteral("5A");
        r.OrdreNiveau = 2;
        r.Login = QStringLiteral("admin");
        EXPECT_EQ(Raised([&] { EnregistrerAnciensEleves(r); }),
                  QStringLiteral("Le matricule national « NN-A1 » est déjà celui de l'élève E5 - Ze Paul (classe 6B), enregistré sur ce poste "
                                 "ou sur un autre. L'élève A1 - Atangana Marc ne peut pas être réinscrit avec ce numéro. Aucun élève n'a été "
                                 "réinscrit."));
        EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat LIKE 'A%'")), 0);
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat LIKE 'A%'")), 0);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_TRUE(cle());
    }
}

TEST_F(ReenrolmentTest, ReenrolsWithPersonPhotoFeesJournalAndOwnRepeaterFlag)
{
    const QList<TAncienEleve> tous = Lire(Filtre());
    TReinscription r;
    r.BaseAncienne = PreviousDb;
    r.Eleves = {tous[0], tous[1]};  // A1 (from order 1) and A2 (from order 2)
    r.Classe = QStringLiteral("5A");
    r.OrdreNiveau = 2;
    r.EnRegle = true;
    r.Login = QStringLiteral("admin");
    EnregistrerAnciensEleves(r);

    EXPECT_EQ(Dump(QStringLiteral("personne"), QStringLiteral("mat, nom, pnom, nat, tel, adr, typ"), QStringLiteral("mat LIKE 'A%'")),
              (QStringList{"A1|Atangana|Marc|CM|677|Mvog-Ada|élève", "A2|Biya|Rose|CM|NULL|NULL|élève"}));
    EXPECT_EQ(Dump(QStringLiteral("photos"), QStringLiteral("matricule, photo")), QStringList{"A1|JPEG-A1"});
    EXPECT_EQ(Dump(QStringLiteral("eleve"),
                   QStringLiteral("mat, mat_nationnal, idclasse, redoublant, en_regle, montant_verse, dnais, lnais, sexe, enregistre_par"),
                   QStringLiteral("mat LIKE 'A%'")),
              (QStringList{"A1|NN-A1|5A|0|1|0|2090-01-02|Kribi|M|admin", "A2|NULL|5A|1|1|0|NULL|Bafia|F|admin"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '5A'")).toInt(), 2);
    // The compulsory instalments of level 5E.
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche")), (QStringList{"A1|1", "A1|5", "A2|1", "A2|5"}));
    EXPECT_EQ(Dump(QStringLiteral("journal"), QStringLiteral("libelle, operation, domaine")),
              (QStringList{"Ajout de l'élève (Ancien Elève) : A1 - Atangana Marc\r\n en classe de 5A|Ajout|Gestion des eleves",
                           "Ajout de l'élève (Ancien Elève) : A2 - Biya Rose\r\n en classe de 5A|Ajout|Gestion des eleves"}));
    // They leave the list.
    EXPECT_EQ(Mats(Lire(Filtre())), QStringList{"A3"});
}

// The standing of a re-enrolled student: the secretary's "in good standing" holds; otherwise the
// level's instalments put him out of standing, and a level that asks nothing (fees not set up)
// leaves him in good standing.
TEST_F(ReenrolmentTest, TheStandingIsTheSecretarysWordOrWhatTheLevelAsks)
{
    const QList<TAncienEleve> tous = Lire(Filtre());
    ASSERT_EQ(Mats(tous), (QStringList{"A1", "A2", "A3"}));
    const struct {
        int eleve;
        const char* classe;
        int ordre;
        bool enRegle;
        const char* attendu;
    } cas[] = {
        {0, "5A", 2, false, "0"},  // 5E: instalments due
        {1, "F1A", 1, false, "1"},  // F1: no compulsory fee
        {2, "5A", 2, true, "1"},
    };
    for (const auto& c : cas) {
        TReinscription r;
        r.BaseAncienne = PreviousDb;
        r.Eleves = {tous[c.eleve]};
        r.Classe = QLatin1String(c.classe);
        r.OrdreNiveau = c.ordre;
        r.EnRegle = c.enRegle;
        r.Login = QStringLiteral("admin");
        EnregistrerAnciensEleves(r);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT en_regle FROM eleve WHERE mat = '%1'").arg(tous[c.eleve].Matricule)).toString(),
                  QLatin1String(c.attendu))
            << c.classe << c.enRegle;
    }
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche")),
              (QStringList{"A1|1", "A1|5", "A3|1", "A3|5"}));
}

TEST_F(ReenrolmentTest, AStudentAlreadyEnrolledRefusesTheWholeSave)
{
    TFiltreAnciensEleves f = Filtre();
    const QList<TAncienEleve> tous = Lire(f);
    // Another workstation enrolled A2 since the list was read.
    Exec(QStringLiteral("INSERT INTO personne (mat, nom) VALUES ('A2', 'Biya'); INSERT INTO eleve (mat, idclasse) VALUES ('A2', '6B')"));
    TReinscription r;
    r.BaseAncienne = PreviousDb;
    r.Eleves = {tous[2], tous[1]};  // A3 first: written, then rolled back
    r.Classe = QStringLiteral("5A");
    r.OrdreNiveau = 2;
    r.Login = QStringLiteral("admin");
    EXPECT_EQ(Raised([&] { EnregistrerAnciensEleves(r); }), QStringLiteral("L'élève A2 - Biya Rose est déjà inscrit cette année."));
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = 'A3'")), 0);
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat = 'A3'")), 0);
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '5A'")).toInt(), 0);
}

TEST_F(ReenrolmentTest, TheDialogEnrolsTheSelectedRowsAfterItsQuestions)
{
    // A student of this year bears A1's name.
    Exec(QStringLiteral("UPDATE personne SET nom = 'Atan gana', pnom = 'Marc' WHERE mat = 'E5'"));
    TFormAjouterAncienEleve f;
    f.Preparer({Previous});
    EXPECT_EQ(f.Anciene_BD, PreviousDb);
    ASSERT_EQ(f.DBGrid1->rowCount(), 3);
    EXPECT_EQ(f.DBGrid1->item(0, 3)->text(), QStringLiteral("12,50"));

    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous devez sélectionner au moins un élève."});

    // Target class 5A (section ESG, level 5E); rows A1 and A2.
    DialogTest::Reset();
    for (int i = 0; i < f.ComboBoxNouvelleSection->count(); ++i)
        if (ItemObjectAs<TCSection>(f.ComboBoxNouvelleSection, i)->GetCode() == QStringLiteral("ESG"))
            f.ComboBoxNouvelleSection->setCurrentIndex(i);
    for (int i = 0; i < f.ComboBoxNouveauNiveau->count(); ++i)
        if (f.ComboBoxNouveauNiveau->itemText(i) == QStringLiteral("Cinquième")) f.ComboBoxNouveauNiveau->setCurrentIndex(i);
    ASSERT_EQ(ItemObjectAs<TCClasse>(f.ComboBoxNouvelleClasse, f.ComboBoxNouvelleClasse->currentIndex())->GetCode(), QStringLiteral("5A"));
    f.CheckBoxEnregle->setChecked(true);
    f.DBGrid1->selectRow(0);
    f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The name question for A1: answered yes.
    DialogTest::Answer(mrYes);
    f.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[0], QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom :\r\n"
                                                     "E5 - Atan gana Marc classe de 6B\r\n\r\n"
                                                     "Voulez-vous quand même enregistrer cet élève?"));
    // Then one box: how many, which class, who, and who repeats.
    // The count of repeaters stands in the first line, apart from the last student's line.
    EXPECT_EQ(DialogTest::Texts()[1], QStringLiteral("2 élève(s) réinscrit(s) en classe de 5A, en règle, dont 1 redoublant(s) :\r\n"
                                                     "A1 - Atangana Marc (ancienne classe 6X)\r\n"
                                                     "A2 - Biya Rose (ancienne classe 5X), redoublant"));
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(0)), mrNo);
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, redoublant, en_regle"), QStringLiteral("mat LIKE 'A%'")),
              (QStringList{"A1|0|1", "A2|1|1"}));
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    EXPECT_EQ(f.DBGrid1->item(0, 0)->text(), QStringLiteral("A3"));

    // A3 came from order 2: a lower level is questioned, declined, nothing written, nothing written.
    DialogTest::Reset();
    f.ComboBoxNouveauNiveau->setCurrentIndex(f.ComboBoxNouveauNiveau->findText(QStringLiteral("Sixième")));
    f.DBGrid1->selectRow(0);
    DialogTest::Answer(mrNo);
    f.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Vous avez sélectionné une classe qui est d'un niveau inférieur")));
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat = 'A3'")), 0);
}

// Many students: the box counts them all and names twenty, then how many more; the namesake left
// aside is named apart. When every one is left aside, the box says that nobody was enrolled.
TEST_F(ReenrolmentTest, TheBoxOfAManyStudentsSaveNamesTwentyAndCountsTheOthers)
{
    QStringList valeurs, eleves;
    for (int i = 1; i <= 22; ++i) {
        const QString mat = QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0'));
        valeurs << QStringLiteral("('%1', 'Zz%1', 'Paul', 'élève')").arg(mat);
        eleves << QStringLiteral("('%1', '6X', 'M')").arg(mat);
    }
    Exec(QStringLiteral("INSERT INTO %1.personne (mat, nom, pnom, typ) VALUES %2; INSERT INTO %1.eleve (mat, idclasse, sexe) VALUES %3")
             .arg(QuoteIdentifier(PreviousDb), valeurs.join(QStringLiteral(", ")), eleves.join(QStringLiteral(", "))));
    Exec(QStringLiteral("UPDATE personne SET nom = 'Atangana', pnom = 'Marc' WHERE mat = 'E5'"));
    TFormAjouterAncienEleve f;
    f.Preparer({Previous});
    ASSERT_EQ(f.DBGrid1->rowCount(), 25);
    for (int i = 0; i < f.ComboBoxNouvelleSection->count(); ++i)
        if (ItemObjectAs<TCSection>(f.ComboBoxNouvelleSection, i)->GetCode() == QStringLiteral("ESG"))
            f.ComboBoxNouvelleSection->setCurrentIndex(i);
    f.ComboBoxNouveauNiveau->setCurrentIndex(f.ComboBoxNouveauNiveau->findText(QStringLiteral("Cinquième")));
    f.DBGrid1->selectAll();
    // The namesake A1 is left aside.
    DialogTest::Answer(mrNo);
    f.BitBtn1Click();
    QStringList attendu{QStringLiteral("24 élève(s) réinscrit(s) en classe de 5A, dont 2 redoublant(s) :"),
                        QStringLiteral("A2 - Biya Rose (ancienne classe 5X), redoublant"),
                        QStringLiteral("A3 - Eto Sam (ancienne classe 5X), redoublant")};
    for (int i = 1; i <= 18; ++i) attendu << QStringLiteral("Z%1 - ZzZ%1 Paul (ancienne classe 6X)").arg(i, 2, 10, QLatin1Char('0'));
    attendu << QStringLiteral("… et 4 autre(s).")
            << QStringLiteral("Non réinscrit(s), un élève de même nom étant déjà inscrit :")
            << QStringLiteral("A1 - Atangana Marc (ancienne classe 6X)");
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], attendu.join(QStringLiteral("\r\n")));
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("idclasse = '5A'")), 24);
    EXPECT_EQ(Count(QStringLiteral("journal")), 24);

    // Only the namesake left, and left aside again: nothing is enrolled, and the box says so.
    DialogTest::Reset();
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    f.DBGrid1->selectAll();
    DialogTest::Answer(mrNo);
    f.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1], QStringLiteral("Aucun élève n'a été réinscrit en classe de 5A.\r\n"
                                                     "Non réinscrit(s), un élève de même nom étant déjà inscrit :\r\n"
                                                     "A1 - Atangana Marc (ancienne classe 6X)"));
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat = 'A1'")), 0);
}

// Two workstations re-enrolling one former student at once: the other workstation's re-enrolment
// holds his row of the former year and has written his person row when this one starts; this one
// waits for it, then finds him enrolled and says so, whatever moment the other reached.
TEST_F(ReenrolmentTest, TheSecondOfTwoReenrolmentsAtOnceIsToldTheStudentIsEnrolled)
{
    const QList<TAncienEleve> tous = Lire(Filtre());
    ASSERT_EQ(tous[0].Matricule, QStringLiteral("A1"));
    const QString ancienne = QuoteIdentifier(PreviousDb);
    TAutrePosteTenant autre(Server, YearDb,
                            {QStringLiteral("SELECT E.mat FROM %1.eleve E INNER JOIN %1.personne P ON P.mat = E.mat WHERE E.mat = 'A1' "
                                            "FOR UPDATE").arg(ancienne),
                             QStringLiteral("SELECT mat FROM eleve WHERE mat = 'A1' FOR UPDATE"),
                             QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) SELECT mat, nom, pnom, typ FROM %1.personne "
                                            "WHERE mat = 'A1'").arg(ancienne)},
                            QStringLiteral("INFO IS NOT NULL"), true,
                            {QStringLiteral("INSERT INTO eleve (mat, sexe, idclasse) VALUES ('A1', 'M', '6B')")});
    TReinscription r;
    r.BaseAncienne = PreviousDb;
    r.Eleves = {tous[0]};
    r.Classe = QStringLiteral("5A");
    r.OrdreNiveau = 2;
    r.Login = QStringLiteral("admin");
    const QString refus = Raised([&] { EnregistrerAnciensEleves(r); });
    const QString erreur = autre.Finir();
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    EXPECT_TRUE(autre.Vu());
    EXPECT_EQ(refus, QStringLiteral("L'élève A1 - Atangana Marc est déjà inscrit cette année."));
    // Only the other workstation's enrolment.
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse"), QStringLiteral("mat = 'A1'")), QStringList{"A1|6B"});
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// A former student whose matricule is a staff member's of this year: refused in French, nothing
// written.
TEST_F(ReenrolmentTest, AMatriculeThatIsAnotherPersonsThisYearIsRefused)
{
    Exec(QStringLiteral("INSERT INTO %1.personne (mat, nom, pnom, typ) VALUES ('P1', 'Nkolo', 'Paul', 'élève');"
                        "INSERT INTO %1.eleve (mat, sexe, idclasse) VALUES ('P1', 'M', '6X')")
             .arg(QuoteIdentifier(PreviousDb)));
    TFiltreAnciensEleves f = Filtre();
    f.Recherche = QStringLiteral("Nkolo");
    const QList<TAncienEleve> nkolo = Lire(f);
    ASSERT_EQ(Mats(nkolo), QStringList{"P1"});
    TReinscription r;
    r.BaseAncienne = PreviousDb;
    r.Eleves = {nkolo[0]};
    r.Classe = QStringLiteral("6A");
    r.OrdreNiveau = 1;  // 6E, the level of 6A
    r.Login = QStringLiteral("admin");
    EXPECT_EQ(Raised([&] { EnregistrerAnciensEleves(r); }),
              QStringLiteral("L'élève P1 - Nkolo Paul ne peut pas être réinscrit : son matricule est déjà celui de Mbarga Jean cette "
                             "année. Aucun élève n'a été réinscrit."));
    EXPECT_EQ(Dump(QStringLiteral("personne"), QStringLiteral("mat, nom"), QStringLiteral("mat = 'P1'")), QStringList{"P1|Mbarga"});
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat = 'P1'")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// The other workstation re-enrolled a student since the list was read: the save is refused at
// once with the save's own refusal, before any question (his name is no namesake's), and nothing
// is written; a student of this year who merely bears the same name is still asked about.
TEST_F(ReenrolmentTest, AStudentEnrolledMeanwhileIsRefusedBeforeTheNamesakeQuestion)
{
    const QString question = QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom :\r\n"
                                            "E5 - Atangana Marc classe de 6B\r\n\r\n"
                                            "Voulez-vous quand même enregistrer cet élève?");
    const QString refus = QStringLiteral("L'élève A1 - Atangana Marc est déjà inscrit cette année.");
    const struct {
        bool inscritAilleurs;  // the other workstation enrolled A1 (as himself) meanwhile
        bool homonyme;         // E5 bears A1's name
        QStringList textes;    // every box, in order
        QStringList inscrits;  // matricules "A%" enrolled this year afterwards
    } cas[] = {
        {true, false, {refus}, {"A1"}},
        {true, true, {refus}, {"A1"}},
        {false, true, {question, QStringLiteral("2 élève(s) réinscrit(s) en classe de 5A, dont 1 redoublant(s) :\r\n"
                                                "A1 - Atangana Marc (ancienne classe 6X)\r\n"
                                                "A2 - Biya Rose (ancienne classe 5X), redoublant")},
         {"A1", "A2"}},
    };
    for (const auto& c : cas) {
        const std::string nom = std::to_string(&c - cas);
        Exec(QStringLiteral("DELETE FROM eleve WHERE mat LIKE 'A%'; DELETE FROM personne WHERE mat LIKE 'A%'; DELETE FROM journal; "
                            "DELETE FROM tranche_eleve"));
        Exec(c.homonyme ? QStringLiteral("UPDATE personne SET nom = 'Atangana', pnom = 'Marc' WHERE mat = 'E5'")
                        : QStringLiteral("UPDATE personne SET nom = 'Ze', pnom = 'Paul' WHERE mat = 'E5'"));
        TFormAjouterAncienEleve f;
        f.Preparer({Previous});
        ASSERT_EQ(f.DBGrid1->rowCount(), 3) << nom;
        for (int i = 0; i < f.ComboBoxNouvelleSection->count(); ++i)
            if (ItemObjectAs<TCSection>(f.ComboBoxNouvelleSection, i)->GetCode() == QStringLiteral("ESG"))
                f.ComboBoxNouvelleSection->setCurrentIndex(i);
        f.ComboBoxNouveauNiveau->setCurrentIndex(f.ComboBoxNouveauNiveau->findText(QStringLiteral("Cinquième")));
        f.DBGrid1->selectRow(0);  // A1
        f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (c.inscritAilleurs)
            Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) SELECT mat, nom, pnom, typ FROM %1.personne WHERE mat = 'A1'; "
                                "INSERT INTO eleve (mat, sexe, idclasse) VALUES ('A1', 'M', '6B')")
                     .arg(QuoteIdentifier(PreviousDb)));
        DialogTest::Reset();
        DialogTest::Answer(mrYes);
        f.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), c.textes) << nom;
        if (c.inscritAilleurs && !DialogTest::Messages().empty()) EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning) << nom;
        EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat"), QStringLiteral("mat LIKE 'A%'")), c.inscrits) << nom;
        EXPECT_EQ(Count(QStringLiteral("journal")), c.inscritAilleurs ? 0 : 2) << nom;
        // The other workstation's enrolment stays as it made it.
        if (c.inscritAilleurs)
            EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse"), QStringLiteral("mat = 'A1'")), QStringList{"A1|6B"}) << nom;
    }
}

// The question on the lower level is up when another workstation gives the class another level:
// who repeats, and the questions asked, rest on the order of the level the form read, so the save
// is refused naming the class, and nobody is enrolled (no row, no journal row).
TEST_F(ReenrolmentTest, AClassGivenAnotherLevelMeanwhileEnrolsNobody)
{
    TFormAjouterAncienEleve f;
    f.Preparer({Previous});
    ASSERT_EQ(f.DBGrid1->rowCount(), 3);
    ASSERT_EQ(f.DBGrid1->item(1, 0)->text(), QStringLiteral("A2"));  // from 5E, order 2
    for (int i = 0; i < f.ComboBoxNouvelleSection->count(); ++i)
        if (ItemObjectAs<TCSection>(f.ComboBoxNouvelleSection, i)->GetCode() == QStringLiteral("ESG"))
            f.ComboBoxNouvelleSection->setCurrentIndex(i);
    f.ComboBoxNouveauNiveau->setCurrentIndex(f.ComboBoxNouveauNiveau->findText(QStringLiteral("Sixième")));
    for (int i = 0; i < f.ComboBoxNouvelleClasse->count(); ++i)
        if (ItemObjectAs<TCClasse>(f.ComboBoxNouvelleClasse, i)->GetCode() == QStringLiteral("6A")) f.ComboBoxNouvelleClasse->setCurrentIndex(i);
    ASSERT_EQ(ItemObjectAs<TCClasse>(f.ComboBoxNouvelleClasse, f.ComboBoxNouvelleClasse->currentIndex())->GetCode(), QStringLiteral("6A"));
    f.DBGrid1->selectRow(1);
    const int effectif = Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '6A'")).toInt();
    int journal = -1;
    DialogTest::AnswerAfter(mrYes, [&] {
        TPoste poste([] { ASSERT_TRUE(ModifierClasse({QStringLiteral("6A"), QStringLiteral("Sixième A"), QStringLiteral("5E"), 1})); });
        EXPECT_EQ(poste.Attendre(), QString());
        journal = Count(QStringLiteral("journal"));
    });
    f.BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 2) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Vous avez sélectionné une classe qui est d'un niveau inférieur")));
    EXPECT_EQ(DialogTest::Texts()[1], QStringLiteral("La classe « 6A » a changé de niveau entre-temps, sur ce poste ou sur un autre. "
                                                     "Aucun élève n'a été réinscrit."));
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat LIKE 'A%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat LIKE 'A%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), journal);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '6A'")).toInt(), effectif);
    // The list still holds him, for a save on the class's new level.
    EXPECT_EQ(f.DBGrid1->rowCount(), 3);
}
