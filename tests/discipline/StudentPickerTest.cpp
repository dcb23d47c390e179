// The student picker driven offscreen: its list, search, order and class filter, the good-standing
// filter of its printing modes, and the forms it opens on the student picked.

#include "../students/StudentFixture.h"

#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "DisciplineMenu.h"
#include "LoginState.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "listinscU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

class StudentPicker : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom) VALUES ('B7', 'ABENA', 'Aimé');"
                            "INSERT INTO eleve (mat, idclasse, en_regle, exclu, dnais, lnais) VALUES ('B7', '6A', '1', '0', '2094-01-02', 'Kribi')"));
        MenuRegistry::Clear();
        DonnerTousLesDroits();
    }
    void TearDown() override
    {
        MenuRegistry::Clear();
        StudentTest::TearDown();
    }
    static QStringList Mats(const TListInsc& p)
    {
        QStringList out;
        for (int r = 0; r < p.DBGrid1->rowCount(); ++r) out << p.DBGrid1->item(r, 0)->text();
        return out;
    }
    static void Classe(TListInsc& p, const QString& lib) { p.ComboBoxClasse->setCurrentIndex(p.ComboBoxClasse->findText(lib)); }
};

TEST_F(StudentPicker, ListsSearchesAndSortsTheStudentsOfAClass)
{
    TListInsc p;
    p.Preparer(6);
    EXPECT_EQ(p.ComboBoxClasse->count(), 4);
    EXPECT_GE(p.ComboBoxClasse->currentIndex(), 0);
    EXPECT_FALSE(p.CheckBoxEleveEnRegle->isEnabled());
    Classe(p, "Sixième A");
    // Not excluded, by family name, first names then matricule.
    EXPECT_EQ(Mats(p), (QStringList{"B7", "E1", "E2", kOdd}));
    // The search is a prefix of the name in upper case...
    p.EditRecherche->setText("B");
    EXPECT_EQ(Mats(p), QStringList{"E2"});
    p.EditRecherche->setText("ABENA");
    EXPECT_EQ(Mats(p), (QStringList{"B7", "E1"}));
    // ...or of the matricule; changing the criterion clears the text.
    p.SetItemIndex(1);
    EXPECT_TRUE(p.EditRecherche->text().isEmpty());
    EXPECT_EQ(Mats(p).size(), 4);
    p.EditRecherche->setText("E'");
    EXPECT_EQ(Mats(p), QStringList{kOdd});
    p.EditRecherche->setText("X' OR '1'='1");
    EXPECT_TRUE(Mats(p).isEmpty());
    p.SetItemIndex(0);
    // One direction shared by the columns: "Nom(s)" then "Matricule" sorts by matricule descending.
    p.DBGrid1TitleClick("nom");
    EXPECT_EQ(p.Trisens, "ASC");
    p.DBGrid1TitleClick("mat");
    EXPECT_EQ(Mats(p), (QStringList{"E2", "E1", kOdd, "B7"}));
    p.DBGrid1TitleClick("pnom");
    EXPECT_EQ(Mats(p), (QStringList{"B7", "E'4\\", "E2", "E1"}));
    // Another class.
    Classe(p, "Sixième B");
    EXPECT_EQ(Mats(p), QStringList{"E5"});
    // An empty list picks nobody.
    Classe(p, "Cinquième A");
    p.DBGrid1DblClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucun élève sélectionné."});
}

TEST_F(StudentPicker, ATypedWildcardMatchesItself)
{
    Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom) VALUES ('W_1', 'TCHA_M%', 'Yves'), ('WX2', 'TCHAMBA', 'Rose');"
                        "INSERT INTO eleve (mat, idclasse, en_regle, exclu) VALUES ('W_1', '6A', '1', '0'), ('WX2', '6A', '1', '0')"));
    TListInsc p;
    p.Preparer(6);
    Classe(p, "Sixième A");
    const struct {
        int critere;
        const char* texte;
        QStringList mats;
    } cases[] = {
        {0, "%", {}},
        {0, "_", {}},
        {0, "TCHA", {"W_1", "WX2"}},
        {0, "TCHA_", {"W_1"}},
        {0, "TCHA_M%", {"W_1"}},
        {1, "W_", {"W_1"}},
        {1, "%", {}},
    };
    for (const auto& c : cases) {
        p.SetItemIndex(c.critere);
        p.EditRecherche->setText(QString::fromUtf8(c.texte));
        EXPECT_EQ(Mats(p), c.mats) << c.texte;
    }
}

TEST_F(StudentPicker, PrintingModesMayKeepOnlyStudentsInGoodStanding)
{
    TListInsc p;
    p.Preparer(8);
    EXPECT_TRUE(p.CheckBoxEleveEnRegle->isEnabled());
    EXPECT_TRUE(p.CheckBoxEleveEnRegle->isChecked());
    Classe(p, "Sixième A");
    EXPECT_EQ(Mats(p), (QStringList{"B7", "E1", kOdd}));
    // No reload until the search or the class changes.
    p.CheckBoxEleveEnRegle->setChecked(false);
    EXPECT_EQ(Mats(p).size(), 3);
    p.EditRecherche->setText("B");
    EXPECT_EQ(Mats(p), QStringList{"E2"});

    // Other modes ignore the box.
    TListInsc q;
    q.Preparer(7);
    Classe(q, "Sixième A");
    EXPECT_EQ(Mats(q).size(), 4);

    // A teacher computing for one student sees the classes he heads only.
    Exec("UPDATE classe SET prof_titulaire = 'P1' WHERE code = '6B'");
    Session().IsEnseignant = true;
    Session().Login = "P1";
    TListInsc t;
    t.Preparer(6);
    EXPECT_EQ(t.ComboBoxClasse->count(), 1);
    EXPECT_EQ(Mats(t), QStringList{"E5"});
}

TEST_F(StudentPicker, ThePickedStudentGoesToTheFormOfTheMode)
{
    RegisterMarksForms();
    RegisterDisciplineForms();
    struct Vu {
        QString classe, matricule;
        int appel = -1;
    } vu;
    DialogTest::OnForm("TCalculMoyenne", [&](QDialog* d) {
        auto* f = static_cast<TCalculMoyenne*>(d);
        vu = {f->CodeClasse, f->MatriculeEleve, f->Appel};
        return int(mrCancel);
    });
    DialogTest::OnForm("TCalCulNoteSeq", [&](QDialog* d) {
        auto* f = static_cast<TCalCulNoteSeq*>(d);
        vu = {f->Classe, f->Matricule, f->Appel};
        return int(mrCancel);
    });
    // The menu item opens the picker in its mode.
    int appel = -1;
    DialogTest::OnForm("TListInsc", [&](QDialog* d) {
        auto* p = static_cast<TListInsc*>(d);
        appel = p->Appel;
        Classe(*p, "Sixième A");
        p->DBGrid1DblClick(2);  // Bella
        return int(mrCancel);
    });
    TMenuContext context;
    ASSERT_TRUE(MenuRegistry::Open("NotesCalculerMoyenneDUnEleveMenuItem", context));
    EXPECT_EQ(appel, 6);
    EXPECT_EQ(vu.classe, "6A");
    EXPECT_EQ(vu.matricule, "E2");
    EXPECT_EQ(vu.appel, 1);
    ASSERT_TRUE(MenuRegistry::Open("Notesdunlve1", context));
    EXPECT_EQ(appel, 7);
    EXPECT_EQ(vu.matricule, "E2");
    EXPECT_EQ(vu.appel, 1);
    // Opened by another form with its mode as a parameter.
    context.Params.insert("Appel", 7);
    appel = -1;
    ASSERT_TRUE(MenuRegistry::Open(TListInsc::Cle, context));
    EXPECT_EQ(appel, 7);
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();

    // A mode whose form is not in this version says so and shows nothing.
    const QStringList shown = DialogTest::FormsShown();
    for (const char* item : {"ScolariteImprimerCertificatScolaritMenuItem", "ScolariteImprimerDemandedeTransfertMenuItem"}) {
        DialogTest::Reset();
        ASSERT_TRUE(MenuRegistry::Open(QLatin1String(item), context)) << item;
        EXPECT_EQ(DialogTest::Texts(), QStringList{"Cette fonctionnalité n'est pas encore disponible dans cette version."});
        EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    }

    // What a mode's form receives.
    TMenuContext recu;
    MenuRegistry::Register(TListInsc::CleAction(2), [&](const TMenuContext& c) { recu = c; });
    TListInsc p;
    p.Preparer(2);
    Classe(p, "Sixième A");
    p.EditRecherche->setText("ABENA");
    p.DBGrid1DblClick();
    EXPECT_EQ(recu.Owner, &p);
    EXPECT_EQ(recu.Params.value("Matricule").toString(), "B7");
    EXPECT_EQ(recu.Params.value("Nom").toString(), "ABENA");
    EXPECT_EQ(recu.Params.value("Prenom").toString(), "Aimé");
    EXPECT_EQ(recu.Params.value("DateNaissance").toDate(), QDate(2094, 1, 2));
    EXPECT_EQ(recu.Params.value("LieuNaissance").toString(), "Kribi");
    EXPECT_EQ(recu.Params.value("CodeClasse").toString(), "6A");
}

TEST_F(StudentPicker, EnterPicksAndBecomingActiveReadsTheListAgain)
{
    TMenuContext recu;
    MenuRegistry::Register(TListInsc::CleAction(4), [&](const TMenuContext& c) {
        recu = c;
        // The action excludes the student: the list read again no longer shows him.
        Exec(QStringLiteral("UPDATE eleve SET exclu = '1' WHERE mat = '%1'").arg(c.Params.value("Matricule").toString()));
    });
    TListInsc p;
    p.Preparer(4);
    Classe(p, "Sixième B");
    ASSERT_EQ(Mats(p), QStringList{"E5"});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(p.DBGrid1, &enter);
    EXPECT_EQ(recu.Params.value("Matricule").toString(), "E5");
    EXPECT_EQ(recu.Params.value("CodeClasse").toString(), "6B");
    EXPECT_TRUE(Mats(p).isEmpty());

    // A student added elsewhere appears when the picker becomes active again.
    Exec("UPDATE eleve SET exclu = '0' WHERE mat = 'E5'");
    EXPECT_TRUE(Mats(p).isEmpty());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&p, &activate);
    EXPECT_EQ(Mats(p), QStringList{"E5"});
}
