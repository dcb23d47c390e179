// The module settings form ("Paramètres propres à TALVEN Duruzi") and the cards: what the form
// shows is what a card prints, and each setting it saves changes the next card printed.

#include "../marks/MarksFixture.h"

#include "CartesBulletin.h"
#include "ColonnesBulletin.h"
#include "QuickRep.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport_bulletin.h"
#include "UnitParamReport.h"
#include "UnitParametres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// One card as the print dialogs make it: its layout's class and its pages.
struct CartePreparee {
    QString Mise;
    TQRPageModel Pages;
};

bool ImageImprimee(const TQRPageModel& m, const QString& morceau)
{
    for (const TQRPreparedPage& p : m.Pages)
        for (const TQRPageItem& i : p.Items)
            if (i.Kind == TQRPageItem::ikImage && i.Name.contains(morceau, Qt::CaseInsensitive) && !i.Image.isNull()) return true;
    return false;
}

bool TexteImprime(const TQRPageModel& m, const QString& nom)
{
    for (const TQRPreparedPage& p : m.Pages)
        for (const TQRPageItem& i : p.Items)
            if (i.Name == nom && !i.Text.trimmed().isEmpty()) return true;
    return false;
}

bool TexteContient(const TQRPageModel& m, const QString& morceau)
{
    for (const TQRPreparedPage& p : m.Pages)
        for (const TQRPageItem& i : p.Items)
            if (i.Text.contains(morceau)) return true;
    return false;
}

// One yes/no box of the form and what it prints on a card.
struct CaseCarte {
    const char* nom;
    QCheckBox* TFormParamReport::*box;
    std::function<bool(const TQRPageModel&)> imprime;
};

} // namespace

class CardSettings : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Session().Droits << QStringLiteral("NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE");
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        AddSubject("6A", "MATH", 4);
        AddSubject("6A", "FRAN", 3);
        Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'Ngono', 'Paul'), ('PFRAN', 'Atangana', 'Rose')");
        Exec("INSERT INTO personnel(mat, civilite) VALUES('PMATH', 'Monsieur'), ('PFRAN', 'Madame')");
        for (const char* e : {"E1", "E2"}) AddStudent(QString::fromLatin1(e), "6A");
        Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES "
             "('E1', 'MATH', '1', 12, '0', '1'), ('E1', 'FRAN', '1', 10, '0', '1'), "
             "('E2', 'MATH', '1', 15, '0', '1'), ('E2', 'FRAN', '1', 8, '0', '1')");
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) SELECT eleve, `sequence`, AVG(note), '1' "
             "FROM notes_sequentielles GROUP BY eleve, `sequence`");
        // The school's logo and the head's signature, as the school form stores them.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        for (const char* nom : {"TALVEN_LOGO_ETABLISSEMENT", "TALVEN_SIGNATURE_RESPONSABLE"})
            TParametre::Update(Year, QString::fromLatin1(nom), QString(), QStringLiteral("Image"), QStringLiteral("IM"), image);
    }

    // E1's card of sequence 1, made as the print dialogs make it from the year's settings.
    CartePreparee Carte()
    {
        CartePreparee r;
        TContexteCarte ctx;
        EXPECT_TRUE(LireContexteCarte(ctx, "6A", CARTE_SEQUENCE, 1, false, false, -1, false).isEmpty());
        ctx.Stat = CalcStatBulletin("6A", CARTE_SEQUENCE, 1, false, ctx.MoyenneAdmission);
        TLignesBulletinClasse lignes;
        lignes.Charger(CARTE_SEQUENCE, 1, ctx.ParTrimestres, "6A", true);
        std::unique_ptr<TCClasse> classe(TCClasse::FindByCode("6A", Year));
        std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule("E1"));
        std::unique_ptr<TMiseEnPage> carte = CreerMiseEnPage(ctx.Template, CARTE_SEQUENCE, 1, ctx.ParTrimestres);
        if (!carte || !classe || !eleve) {
            ADD_FAILURE() << "no card for the template " << ctx.Template.toStdString();
            return r;
        }
        TClientDataSet d;
        lignes.Remplir("E1", &d);
        PreparerCarte(*carte, ctx, eleve.get(), classe.get(), QString(), &d);
        r.Mise = QString::fromLatin1(carte->Forme->metaObject()->className());
        r.Pages = carte->Rapport->Prepare();
        return r;
    }

    // The form opened as the menu opens it, changed, and saved by its own button.
    void Enregistrer(const std::function<void(TFormParamReport&)>& choix)
    {
        TFormParamReport form;
        form.Charger();
        choix(form);
        DialogTest::Reset();
        form.ButtonEnregistrerClick();
        ASSERT_EQ(form.result(), int(QDialog::Accepted)) << DialogTest::Texts().join('\n').toStdString();
    }

    // Each mirrored column holds what the cards read.
    void ColonnesEgalesAuxParametres()
    {
        const QMap<QString, QString> parametres = LireParametresBulletin(Year);
        ASSERT_EQ(parametres.size(), ColonnesBulletin().size() + 1);  // and rappel_moyenne
        for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
            EXPECT_EQ(Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(it.key())).toString(), it.value()) << it.key().toStdString();
    }
};

TEST_F(CardSettings, TheFormShowsWhatTheCardsPrintAndEachSavedSettingChangesTheNextCard)
{
    const CaseCarte cases[] = {
        {"logo", &TFormParamReport::CheckBoxAfficherLogoSurBulletin, [](const TQRPageModel& m) { return ImageImprimee(m, "Logo"); }},
        {"class profile", &TFormParamReport::CheckBoxAfficherProfileClasseSurBUlletin,
         [](const TQRPageModel& m) { return TexteImprime(m, "EcartTypeQRLabel"); }},
        {"appreciation", &TFormParamReport::CheckBoxAfficheAppreciation,
         [](const TQRPageModel& m) { return TexteImprime(m, "AppreciationTravailQRLabel"); }},
        {"signature", &TFormParamReport::CheckBoxAfficherSignatureSurBulletin,
         [](const TQRPageModel& m) { return ImageImprimee(m, "Signature"); }},
        {"teachers' names", &TFormParamReport::CheckBoxAfficheNomEnseignant,
         [](const TQRPageModel& m) { return TexteContient(m, "Ngono"); }},
    };
    const struct { const char* format; const char* mise; } formats[] = {
        {"Standard", "TFormBulletinSequentiel"}, {"A4", "TFormBulletinSequentielA4"}, {"Golden", "TFormBulletinSequentielGolden"}};

    // A new year, no settings row: the form shows what the cards print, and saves as it stands.
    ASSERT_EQ(Count(QStringLiteral("configuration")), 0);
    {
        const CartePreparee carte = Carte();
        TFormParamReport form;
        form.Charger();
        EXPECT_EQ(form.JvValidateEditMinSequence->text(), QString::number(NbMinSessions(Year)));
        EXPECT_EQ(form.ComboBoxFormatBulletin->currentText(),
                  QString::fromLatin1(std::find_if(std::begin(formats), std::end(formats), [&](const auto& f) {
                                          return carte.Mise == QLatin1String(f.mise);
                                      })->format));
        for (const CaseCarte& c : cases) EXPECT_EQ((form.*c.box)->isChecked(), c.imprime(carte.Pages)) << c.nom;
        form.ButtonEnregistrerClick();
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(DialogTest::Texts().value(0).section(QStringLiteral("\r\n"), 1), QStringLiteral("Aucun réglage n'a changé."));
        ColonnesEgalesAuxParametres();
    }

    // Each box off, then on again: the next card follows, and the form shows it.
    for (const CaseCarte& c : cases)
        for (bool oui : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (oui ? " on" : " off"));
            Enregistrer([&](TFormParamReport& f) { (f.*c.box)->setChecked(oui); });
            EXPECT_EQ(c.imprime(Carte().Pages), oui);
            TFormParamReport relu;
            relu.Charger();
            EXPECT_EQ((relu.*c.box)->isChecked(), oui);
            ColonnesEgalesAuxParametres();
        }

    // Each format: the card printed next is of that layout.
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        Enregistrer([&](TFormParamReport& form) {
            form.ComboBoxFormatBulletin->setCurrentIndex(form.ComboBoxFormatBulletin->findText(QLatin1String(f.format)));
        });
        EXPECT_EQ(Carte().Mise, QLatin1String(f.mise));
        ColonnesEgalesAuxParametres();
    }

    // The minimum of sequences is the one the year's computations use; the reminder of averages is
    // the one the term cards read.
    Enregistrer([](TFormParamReport& f) {
        f.JvValidateEditMinSequence->setText(QStringLiteral("3"));
        f.SetTypeRappelMoyenne(1);
    });
    EXPECT_EQ(NbMinSessions(Year), 3);
    EXPECT_EQ(TParametre::GetParamValueText(Year, "REPORT_TYPE_OF_MARK_TO_REMIND", QString()), QStringLiteral("Trimestrielle"));
    EXPECT_EQ(TParametre::GetParamValueText(Year, "REPORT_DISPLAY_REMEINDER_MARK", QString()), QStringLiteral("1"));
    Enregistrer([](TFormParamReport& f) { f.SetTypeRappelMoyenne(2); });
    EXPECT_EQ(TParametre::GetParamValueText(Year, "REPORT_DISPLAY_REMEINDER_MARK", QString()), QStringLiteral("0"));
    ColonnesEgalesAuxParametres();

    // The reminder of the sequence averages on a term card: each followed by its rank exactly when
    // the form says to recall the ranks too; "Pas de rappel" leaves it empty.
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('E1', '2', 13, '1'), ('E2', '2', 9, '1')");
    TQuickRep rep(nullptr, "QuickRep1");
    TQRBand* bande = rep.AddBand(rbTitle, "TitleBand1", 20);
    TQRLabel* l[2] = {bande->AddLabel("RappelMoy1QRLabel", 0, 0, 80, 3), bande->AddLabel("RappelMoy2QRLabel", 0, 3, 80, 3)};
    const struct { int rappel, rangs; bool vide, avecRang; } rappels[] = {{0, 0, false, false}, {0, 1, false, true}, {2, 1, true, false}};
    for (const auto& r : rappels) {
        SCOPED_TRACE(r.rappel * 10 + r.rangs);
        Enregistrer([&](TFormParamReport& f) {
            f.SetTypeRappelMoyenne(r.rappel);
            f.SetRappelMoyenneRang(r.rangs);
        });
        TFormParamReport relu;
        relu.Charger();
        EXPECT_EQ(relu.RappelMoyenneRang(), r.rangs);
        EXPECT_EQ(relu.TypeRappelMoyenne(), r.rappel);
        bool nonClasse = true;
        RappelMoyenneBulletinTrimestriel(Year, "E1", "6A", "FR", 2, l[0], l[1], nullptr, nullptr, nonClasse);
        for (TQRLabel* label : l) {
            EXPECT_EQ(label->Caption.isEmpty(), r.vide) << label->Caption.toStdString();
            EXPECT_EQ(label->Caption.contains(QStringLiteral(" -- ")), r.avecRang) << label->Caption.toStdString();
        }
        ColonnesEgalesAuxParametres();
    }
}

// The parameter list writes a parameter the form mirrors: its column follows in the same write,
// and the form shows the new value. Where the two stores of an older year differ, the form shows
// what the cards print.
TEST_F(CardSettings, TheParameterListAndTheFormSayTheSame)
{
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr, format_bulletin, logo_bul, profil_bul) VALUES('Lycée', 'Standard', '0', '0')"));
    SetParam("REPORT_REPORT_TEMPLATE", "A4");
    {
        TFormParamReport form;
        form.Charger();
        EXPECT_EQ(form.ComboBoxFormatBulletin->currentText(), QStringLiteral("A4"));
        EXPECT_TRUE(form.CheckBoxAfficherLogoSurBulletin->isChecked());
        EXPECT_EQ(form.CheckBoxAfficherLogoSurBulletin->isChecked(), ImageImprimee(Carte().Pages, "Logo"));
    }
    const struct { const char* nom; const char* valeur; const char* colonne; } ecritures[] = {
        {"REPORT_DISPLAY_LOGO_ON_REPORT", "0", "logo_bul"},
        {"REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "1", "profil_bul"},
        {"REPORT_REPORT_TEMPLATE", "Golden", "format_bulletin"},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "5", "min_sequence"},
        {"REPORT_DISPLAY_REMEINDER_MARK", "0", "rappel_moyenne"},
    };
    for (const auto& e : ecritures) {
        SCOPED_TRACE(e.nom);
        const auto p = TParametre::GetByNom(Year, QString::fromLatin1(e.nom));
        ASSERT_TRUE(p);
        TParametre::Update(Year, p->GetNom(), QString::fromLatin1(e.valeur), p->GetDescription(), p->GetTypeParam(), QImage());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(QLatin1String(e.colonne))).toString(),
                  LireParametresBulletin(Year).value(QLatin1String(e.colonne)));
    }
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', logo_bul, profil_bul, format_bulletin, min_sequence, rappel_moyenne) FROM configuration")
                  .toString(),
              QStringLiteral("0|1|Golden|5|2"));
    TFormParamReport form;
    form.Charger();
    EXPECT_FALSE(form.CheckBoxAfficherLogoSurBulletin->isChecked());
    EXPECT_EQ(form.ComboBoxFormatBulletin->currentText(), QStringLiteral("Golden"));
    EXPECT_EQ(form.JvValidateEditMinSequence->text(), QStringLiteral("5"));
    EXPECT_EQ(form.TypeRappelMoyenne(), 2);
}
