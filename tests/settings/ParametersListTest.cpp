// Parameter list and its value editors.

#include "SettingsFixture.h"
#include "DernierMessage.h"
#include "QuestionFermeture.h"
#include "TQDataModuleU.h"
#include "UnitListeParametres.h"
#include "UnitModifValeurParametreBollean.h"
#include "UnitModifValeurParametreImage.h"
#include "UnitModifValeurParametreLOV.h"
#include "UnitModifValeurParametreTexte.h"
#include "UnitParametres.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

// Drives the parameter list form and the editors it opens, and checks the outcome in the table, in
// the grid and in the messages shown. The usual path is to select a row by its description, then
// call BitBtn1Click, which opens the editor matching the parameter's type. The user's part in that
// editor is a lambda given to DialogTest::OnForm, so it has to be registered before the click.
// Messages gather in DialogTest until Reset, which is why cases that compare the whole list of
// texts reset first. Each test gets its own list form, filled from rows that SetUp adds to those
// of the fixture.
class ParametersListTest : public DbTest {
protected:
    // Adds one row per special case: a key not displayed, a key of another prefix, a yes/no
    // parameter holding neither 1 nor 0, a list parameter without allowed values, and a type no
    // editor handles.
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO parametres(nom, valeur_text, description, type_param, display) VALUES"
            "('REPORT_ZZ_CACHE', '1', 'Paramètre caché', 'B', '0'),"
            "('SCHOOLING_ZZ_TEST', '1', 'Autre module', 'B', '1'),"
            "('REPORT_ZZ_BIZARRE', 'x', 'Oui-non bizarre', 'B', '1'),"
            "('REPORT_ZZ_SANS_LISTE', 'A', 'Liste vide', 'LOV', '1'),"
            "('REPORT_ZZ_INCONNU', 'A', 'Type inconnu', 'ZZ', '1')"));
        list = std::make_unique<TFormListeParametres>();
        // The prefix and the sort are set before rafraichgrid, which reads the rows by them; a
        // later change made directly in the table shows only after another rafraichgrid.
        list->prefix = QStringLiteral("REPORT_");
        list->Trich = QStringLiteral("nom");
        list->Trisens = QStringLiteral("ASC");
        list->rafraichgrid();
    }
    void TearDown() override
    {
        // The form goes before the base class tears down, so that it does not outlive the fixture
        // it works on.
        list.reset();
        DbTest::TearDown();
    }
    // Reads the cells as the user sees them: column 0 is the description, column 1 the value in
    // its displayed form, such as "Oui/Vrai" for a stored 1.
    QStringList Colonne(int c) const
    {
        QStringList out;
        for (int r = 0; r < list->DBGrid1->rowCount(); ++r) out << list->DBGrid1->item(r, c)->text();
        return out;
    }
    // Selects the row of a description; false when it is not listed.
    bool Selectionner(const QString& description)
    {
        // indexOf gives -1 for an absent description, and SelectionnerLigne answers false for it;
        // callers assert the result, or the click that follows would act on another row or none.
        return list->SelectionnerLigne(int(Colonne(0).indexOf(description)));
    }
    // Reads the table and not the grid, so a test sees what was really stored. NULL and a missing
    // row both come back as an empty string.
    QString Valeur(const QString& nom)
    {
        return Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = '%1'").arg(nom)).toString();
    }
    std::unique_ptr<TFormListeParametres> list;
};

TEST_F(ParametersListTest, ListsOnlyDisplayedKeysOfThisModuleWithTheirFilters)
{
    const QStringList descriptions = Colonne(0);
    EXPECT_FALSE(descriptions.contains(QStringLiteral("Paramètre caché")));
    EXPECT_FALSE(descriptions.contains(QStringLiteral("Autre module")));
    EXPECT_TRUE(descriptions.contains(QStringLiteral("Nom de l'établissement en anglais")));  // TALVEN_ key
    // The expected number is counted from the table, so rows added to the fixture do not break the
    // test. The underscore is escaped because LIKE otherwise takes it for any one character.
    EXPECT_EQ(descriptions.size(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM parametres WHERE display = '1' AND "
                                    "(nom LIKE 'REPORT\\_%' OR nom LIKE 'TALVEN\\_%')")).toInt());
    // An odd yes/no value reads "Non/Faux"; a picture "(IMAGE)".
    EXPECT_EQ(Colonne(1).value(int(descriptions.indexOf(QStringLiteral("Oui-non bizarre")))), QStringLiteral("Non/Faux"));
    EXPECT_TRUE(Colonne(1).contains(QStringLiteral("(IMAGE)")));

    // Choosing the type is enough: the form updates type_param and rereads the grid by itself,
    // with no call to rafraichgrid here.
    list->ComboBoxTypeParametre->setCurrentIndex(4);  // "Oui/Non"
    EXPECT_EQ(list->type_param, QStringLiteral("B"));
    const QStringList valeurs = Colonne(1);
    // Without this check the loop below would pass on an empty grid.
    ASSERT_FALSE(valeurs.isEmpty());
    for (const QString& v : valeurs) EXPECT_TRUE(v == QLatin1String("Oui/Vrai") || v == QLatin1String("Non/Faux")) << v.toStdString();
    // The type filter is still on, so the two filters add up: only yes/no parameters whose
    // description holds the text remain.
    list->Edit1->setText(QStringLiteral("  bulletin annuel "));  // anywhere in the description, blanks cut
    QStringList trouves = Colonne(0);
    // Sorted here so that the comparison depends on which rows are found, not on the order of the
    // grid.
    trouves.sort();
    EXPECT_EQ(trouves, QStringList({QStringLiteral("Afficher l'orientation sur le bulletin annuel"),
                                    QStringLiteral("Afficher la décision du tableau d'honneur sur le bulletin annuel"),
                                    QStringLiteral("Afficher la décision sur le bulletin annuel")}))
        << Colonne(0).join('|').toStdString();
    // Put into the statement as text, the quote would close the literal and OR 1=1 would list
    // every row; taken as a value, it matches no description.
    list->Edit1->setText(QStringLiteral("' OR 1=1 -- "));  // a filter is a value, never statement text
    EXPECT_EQ(list->DBGrid1->rowCount(), 0);

    // A column title sorts ascending, then descending.
    list->Edit1->setText(QStringLiteral("bulletin annuel"));
    // The list was sorted by nom until now, so the first click on another column starts it
    // ascending; the second click on the same column turns it round.
    list->DBGrid1TitleClick(QStringLiteral("description"));
    EXPECT_EQ(list->Trisens, QStringLiteral("asc"));
    const QStringList asc = Colonne(0);
    list->DBGrid1TitleClick(QStringLiteral("description"));
    QStringList desc = Colonne(0);
    // The reversed list equals the ascending one because the three descriptions found differ;
    // equal ones could come in either order.
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(desc, asc);
}

TEST_F(ParametersListTest, TextEditorChecksEachTypeAndStoresTheTrimmedValue)
{
    struct Case {
        const char* nom;
        const char* description;
        const char* saisie;
        const char* stocke;   // expected stored value
        const char* message;  // expected refusal, none when stored
    };
    // The order matters, since each case starts from what the previous ones stored: " 5 " stores
    // 5, so the refused "5a" must leave 5; " 9.75 " replaces 10.5, and the four refusals after it
    // must all leave 9.75.
    const Case cases[] = {
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "Nombre minimal de séquences pour être classé", " 5 ", "5", nullptr},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "Nombre minimal de séquences pour être classé", "5a", "5",
         "Valeur saisie incorrecte\r\nUne valeur entière est requise pour ce paramètre : tapez un nombre entier de 1 à 6, le nombre de "
         "séquences de l'année."},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", "10,5", "10.5", nullptr},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", " 9.75 ", "9.75", nullptr},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", "dix", "9.75",
         "Valeur saisie incorrecte\r\nUne valeur réelle est requise pour ce paramètre : tapez un nombre de 0 à 20, avec deux "
         "décimales au plus."},
        // Pasted texts that C reads as numbers are none: refused, the stored value shown again.
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", "nan", "9.75",
         "Valeur saisie incorrecte\r\nUne valeur réelle est requise pour ce paramètre : tapez un nombre de 0 à 20, avec deux "
         "décimales au plus."},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", "inf", "9.75",
         "Valeur saisie incorrecte\r\nUne valeur réelle est requise pour ce paramètre : tapez un nombre de 0 à 20, avec deux "
         "décimales au plus."},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "Moyenne minimale pour être admis", "1e3", "9.75",
         "Valeur saisie incorrecte\r\nUne valeur réelle est requise pour ce paramètre : tapez un nombre de 0 à 20, avec deux "
         "décimales au plus."},
        {"REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", "Nom court d'une séquence en français", "  É'Q  ", "É'Q", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saisie);
        DialogTest::Reset();
        QString affiche;
        bool ouvert = false;
        // The lambda runs while BitBtn1Click of the list is waiting on the editor; ouvert proves
        // that it ran, as its own expectations would otherwise be skipped unnoticed.
        DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreTexte"), [&](QDialog* d) {
            auto* e = static_cast<TFormModifValeurParametreTexte*>(d);
            ouvert = true;
            EXPECT_EQ(e->LabelNom->text(), QString::fromUtf8(c.nom));
            e->EditValeurParametre->setText(QString::fromUtf8(c.saisie));
            e->BitBtn1Click();
            // Read after the click and while the editor is still there: a refusal has by then put
            // the stored value back, for instance 5 in place of "5a".
            affiche = e->EditValeurParametre->text();
            // Cancel is returned even for the values taken: the editor's own button does the
            // storing, whatever the dialog answers afterwards.
            return int(mrCancel);
        });
        ASSERT_TRUE(Selectionner(QString::fromUtf8(c.description)));
        list->BitBtn1Click();
        ASSERT_TRUE(ouvert);
        EXPECT_EQ(Valeur(QString::fromUtf8(c.nom)), QString::fromUtf8(c.stocke));
        if (c.message) {
            EXPECT_EQ(DialogTest::Texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_NE(affiche, QString::fromUtf8(c.saisie));  // the field shows the stored value again
        } else {
            // One box names the parameter and the value stored.
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le paramètre « %1 » a été enregistré : valeur « %2 ».")
                                                           .arg(QString::fromUtf8(c.nom), QString::fromUtf8(c.stocke))});
        }
    }
    // The stored real reads the same whatever the separator typed.
    EXPECT_DOUBLE_EQ(TParametre::GetParamValueFloat(Year, QStringLiteral("REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS"), 0), 9.75);
}

TEST_F(ParametersListTest, YesNoAndListEditorsStartFromTheStoredValue)
{
    // An odd stored value: no choice, and saving without one is refused.
    DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreBollean"), [&](QDialog* d) {
        auto* e = static_cast<TFormModifValeurParametreBollean*>(d);
        // The stored x is neither yes nor no, so neither choice is preselected; the first click is
        // then refused and leaves the editor open for the second.
        EXPECT_EQ(e->ItemIndex(), -1);
        e->BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucun choix effectué")});
        // Index 0 is the yes choice, stored as 1.
        e->SetItemIndex(0);
        e->BitBtn1Click();
        return int(mrOk);
    });
    ASSERT_TRUE(Selectionner(QStringLiteral("Oui-non bizarre")));
    list->BitBtn1Click();
    EXPECT_EQ(Valeur(QStringLiteral("REPORT_ZZ_BIZARRE")), QStringLiteral("1"));
    EXPECT_EQ(DernierMessage().text, QStringLiteral("Le paramètre « REPORT_ZZ_BIZARRE » a été enregistré : Oui/Vrai."));
    // The grid shows the new value without a refresh from the test: the list rereads its rows once
    // the editor has saved.
    EXPECT_EQ(Colonne(1).value(int(Colonne(0).indexOf(QStringLiteral("Oui-non bizarre")))), QStringLiteral("Oui/Vrai"));

    // A stored value matching an allowed value in another letter case is selected; one absent is not.
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'golden' WHERE nom = 'REPORT_REPORT_TEMPLATE'"));
    list->rafraichgrid();
    // The first pass starts from golden and the second from Autre, which the update at the end of
    // the loop body puts in place.
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present);
        DialogTest::Reset();
        DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreLOV"), [&](QDialog* d) {
            auto* e = static_cast<TFormModifValeurParametreLOV*>(d);
            EXPECT_EQ(e->ComboBoxLOV->count(), 3);
            EXPECT_EQ(e->ComboBoxLOV->currentText(), present ? QStringLiteral("Golden") : QString());
            // On the first pass this saves at once, and the stored golden becomes Golden, the
            // spelling of the list, although the user changed nothing. On the second pass nothing
            // is selected, so the same click is refused.
            e->BitBtn1Click();
            if (present) return int(mrOk);
            EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Veuillez sélectionner une valeur pour ce paramètre")});
            e->ComboBoxLOV->setCurrentIndex(e->ComboBoxLOV->findText(QStringLiteral("A4")));
            e->BitBtn1Click();
            return int(mrOk);
        });
        ASSERT_TRUE(Selectionner(QStringLiteral("Modèle de bulletin (A4, Standard ou Golden)")));
        list->BitBtn1Click();
        EXPECT_EQ(Valeur(QStringLiteral("REPORT_REPORT_TEMPLATE")), present ? QStringLiteral("Golden") : QStringLiteral("A4"));
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Autre' WHERE nom = 'REPORT_REPORT_TEMPLATE'"));
        list->rafraichgrid();
    }

    // No editor for a list without values or an unknown type.
    for (const auto& [description, message] :
         {std::pair{"Liste vide", "Aucune valeur définie pour un paramètre de type : LISTE DE VALEURS"},
          std::pair{"Type inconnu", "Paramètre de type inconnu"}}) {
        DialogTest::Reset();
        ASSERT_TRUE(Selectionner(QString::fromUtf8(description)));
        list->BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QString::fromUtf8(message)});
        // The refusal comes before any editor is opened, not from inside one.
        EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    }
}

TEST_F(ParametersListTest, ImageEditorAcceptsBmpFilesUpToTheLimit)
{
    QTemporaryDir dir;
    const QString limite = dir.filePath(QStringLiteral("limite.bmp"));
    const QString tropGrand = dir.filePath(QStringLiteral("grand.BMP"));
    const QString texte = dir.filePath(QStringLiteral("faux.bmp"));
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    // One picture is exactly at the limit and the next is one over it, so both sides of the bound
    // are tried. The capital extension of the second also shows that letter case does not matter:
    // it is refused for its size, not its format.
    WriteBmp(limite, Qt::red, TailleMaximaleImage);
    WriteBmp(tropGrand, Qt::blue, TailleMaximaleImage + 1);
    // This one has the right extension but no picture inside, while the next file is a real
    // picture of another format; both get the format message.
    WriteText(texte, "pas une image");
    QImage(4, 4, QImage::Format_RGB32).save(png, "PNG");

    const QString format = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp");
    DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreImage"), [&](QDialog* d) {
        auto* e = static_cast<TFormModifValeurParametreImage*>(d);
        EXPECT_FALSE(e->PhotoValide);
        struct Case { QString path; bool valide; QString message; };
        // The valid file comes last so that it is the picture held when the editor saves after the
        // loop.
        const Case cases[] = {
            {tropGrand, false, QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.")},
            {png, false, format},
            {texte, false, format},
            {limite, true, QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            DialogTest::Reset();
            // The path has to be set before the click, which asks for a file and receives this
            // answer.
            DialogTest::AnswerPath(c.path);
            e->BitBtn4Click();
            EXPECT_EQ(e->PhotoValide, c.valide);
            EXPECT_EQ(e->Picture().isNull(), !c.valide);
            EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
        e->BitBtn1Click();
        return int(mrOk);
    });
    const QString nom = QStringLiteral("TALVEN_LOGO_ETABLISSEMENT");
    ASSERT_TRUE(Selectionner(QStringLiteral("Logo de l'établissement")));
    list->BitBtn1Click();
    const QImage stocke = TParametre::GetParamValueBlob(Year, nom);
    ASSERT_FALSE(stocke.isNull());
    // Red is the colour of the file at the limit and blue that of the refused one, so the pixel
    // tells which picture was stored.
    EXPECT_EQ(stocke.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(DernierMessage().text, QStringLiteral("Le paramètre « %1 » a été enregistré : une image de %2 × %3 pixels.")
                                         .arg(nom)
                                         .arg(stocke.width())
                                         .arg(stocke.height()));

    // Removing the picture asks before saving without one; Cancel keeps the stored picture.
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreImage"), [&](QDialog* d) {
        auto* e = static_cast<TFormModifValeurParametreImage*>(d);
        EXPECT_TRUE(e->PhotoValide);
        // Each answer is set before the click that asks the question. The default button of both
        // questions is Cancel, so a hasty Enter loses no picture.
        DialogTest::Answer(mrOk);
        e->BitBtn3Click();
        EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous la suppression de la photo?")), mrCancel);
        DialogTest::Answer(mrCancel);
        e->BitBtn1Click();
        EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Aucune photo sélectionnée, voulez-vous quand même enregistrer?")), mrCancel);
        // The removal was confirmed but only emptied the editor: the table keeps its picture until
        // a save without one is confirmed too.
        EXPECT_FALSE(TParametre::GetParamValueBlob(Year, nom).isNull());
        DialogTest::Answer(mrOk);
        e->BitBtn1Click();
        return int(mrOk);
    });
    ASSERT_TRUE(Selectionner(QStringLiteral("Logo de l'établissement")));
    list->BitBtn1Click();
    EXPECT_TRUE(TParametre::GetParamValueBlob(Year, nom).isNull());
    // The column itself must be NULL; a null image alone could also come from bytes that cannot be
    // read as a picture.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT valeur_blob FROM parametres WHERE nom = '%1'").arg(nom)).isNull());
    EXPECT_EQ(DernierMessage().text, QStringLiteral("Le paramètre « %1 » a été enregistré : aucune image.").arg(nom));
}

TEST_F(ParametersListTest, DatabaseFailureKeepsTheEditorOpenWithTheValue)
{
    DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreTexte"), [&](QDialog* d) {
        auto* e = static_cast<TFormModifValeurParametreTexte*>(d);
        e->EditValeurParametre->setText(QStringLiteral("TRIM"));
        // Renaming the table makes the save fail. The name is put back right after the click,
        // before any check, because the list and the checks below read the table again.
        Exec(QStringLiteral("RENAME TABLE parametres TO parametres_cache"));
        e->BitBtn1Click();
        Exec(QStringLiteral("RENAME TABLE parametres_cache TO parametres"));
        EXPECT_EQ(e->result(), 0);  // not closed
        EXPECT_EQ(e->EditValeurParametre->text(), QStringLiteral("TRIM"));
        return int(mrCancel);
    });
    ASSERT_TRUE(Selectionner(QStringLiteral("Nom court d'une séquence en français")));
    list->BitBtn1Click();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    // Only the start is compared, as the rest of the text depends on the error met.
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue\r\n")));
    EXPECT_EQ(Valeur(QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR")), QStringLiteral("SEQ"));
}

TEST_F(ParametersListTest, ModifyWithoutARowWarns)
{
    // The filter empties the grid, so there is no row to select and the click has to warn instead
    // of opening an editor.
    list->Edit1->setText(QStringLiteral("aucune description ne contient ceci"));
    list->BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucun paramètre sélectionné")});
}
