/*
 * Asks for a session, a section and a title, then reads the general statistics once and uses the
 * same rows for an optional workbook and for the printed preview. Preparer loads the sections
 * while pret_ is false; choosing the kind of session then fills the period list.
 * BitBtnValiderClick refuses to go on without a kind of session, and passes the choices to
 * TFormImpStatistiques before previewing it.
 */
#include "UnitSelectSession.h"

#include "Dialogs.h"
#include "EnteteDepuisConfiguration.h"
#include "DonneesStatistiques.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "ReglesParametres.h"
#include "TALVENFonctionsU.h"
#include "UniteCSection.h"
#include "UnitImpStatistiques.h"
#include "UnitParametres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows a std::exception as an error box instead of letting it leave the slot, which Qt does not
// support. A failure in reading or exporting therefore ends the click and leaves the dialog open.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
} // namespace

TFormSelectSession::TFormSelectSession(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelectSession"));
    setWindowTitle(QStringLiteral("TALVEN Duruzi - Sélection d'une session"));
    ComboBoxTypeSession = new QComboBox(this);
    ComboBoxTypeSession->setObjectName(QStringLiteral("ComboBoxTypeSession"));
    // The entries stand in the order of the STAT_ constants, because the index itself is used as
    // the type in the switch and in the reading.
    ComboBoxTypeSession->addItems({QStringLiteral("Séquence"), QStringLiteral("Trimestre"), QStringLiteral("Année")});
    // An insertion into an empty combo box selects its first entry; resetting to -1 makes the user
    // choose, and BitBtnValiderClick tests for it.
    ComboBoxTypeSession->setCurrentIndex(-1);
    ComboBoxSession = new QComboBox(this);
    ComboBoxSession->setObjectName(QStringLiteral("ComboBoxSession"));
    SectionComboBox = new QComboBox(this);
    SectionComboBox->setObjectName(QStringLiteral("SectionComboBox"));
    TitreEdit = new QLineEdit(QStringLiteral("Statistiques de la séquence No 1"), this);
    TitreEdit->setObjectName(QStringLiteral("TitreEdit"));
    CheckBox1 = new QCheckBox(QStringLiteral("Exporter vers Excel"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBoxEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxEnRegle->setObjectName(QStringLiteral("CheckBoxEnRegle"));
    BitBtnValider = CreerBouton(this, "BitBtnValider", QStringLiteral("&Valider"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Type Session :"), ComboBoxTypeSession);
    f->addRow(QStringLiteral("Session :"), ComboBoxSession);
    f->addRow(QStringLiteral("Section :"), SectionComboBox);
    f->addRow(QStringLiteral("Titre du document :"), TitreEdit);
    f->addRow(CheckBox1);
    f->addRow(CheckBoxEnRegle);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtnValider}, BitBtnFermer));
    resize(460, 240);

    // The guard keeps index changes made by code, before Preparer has finished, from filling the
    // period list.
    connect(ComboBoxTypeSession, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) ComboBoxTypeSessionChange();
    });
    connect(BitBtnValider, &QPushButton::clicked, this, [this] { Garde([this] { BitBtnValiderClick(); }); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

TFormSelectSession::~TFormSelectSession()
{
    // The section objects are released while the list, a child widget destroyed after this body,
    // still exists.
    TCSection::FreeCombobox(SectionComboBox);
}

void TFormSelectSession::Preparer()
{
    pret_ = false;
    Appel = 0;
    // No kind of session is selected yet, so the period list has nothing to offer and shows a hint
    // instead.
    ListeVide::Attendre(ComboBoxSession, ComboBoxTypeSession, QStringLiteral("Choisissez d'abord le type de session."));
    // "Toutes les sections" first (its section id is not a real one), then the sections of the year.
    TCSection::LoadCombobox(SectionComboBox, Session().Annee, true);
    SectionComboBox->setCurrentIndex(0);
    pret_ = true;
}

void TFormSelectSession::Ouvrir(QWidget* owner)
{
    TFormSelectSession form(owner);
    form.Preparer();
    ShowModal(&form);
}

// Rebuilds the period list from scratch: 1 to 6 for sequences, 1 to 3 for terms, with the first
// one selected.
void TFormSelectSession::ComboBoxTypeSessionChange()
{
    ComboBoxSession->clear();
    ComboBoxSession->setEnabled(true);
    switch (ComboBoxTypeSession->currentIndex()) {
    case STAT_SEQUENTIEL:
        for (int s = 1; s <= 6; ++s) ComboBoxSession->addItem(QString::number(s));
        ComboBoxSession->setCurrentIndex(0);
        break;
    case STAT_TRIMESTRIEL:
        ComboBoxSession->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        ComboBoxSession->setCurrentIndex(0);
        break;
    // The year has no period to pick, and neither has an empty selection (-1): the list stays
    // empty and disabled, so the period read later is an empty text.
    default: ComboBoxSession->setEnabled(false); break;
    }
}

void TFormSelectSession::BitBtnValiderClick()
{
    // The index is -1 until a kind of session is chosen, and it must not reach the calls below as
    // a type.
    const int type = ComboBoxTypeSession->currentIndex();
    if (type < 0) {
        MessageDlg(QStringLiteral("Vous devez choisir une session."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString titre = TitreEdit->text();
    const QString periode = ComboBoxSession->currentText().trimmed();
    const QString code = CodeSessionStat(type, periode);
    // Modes other than 0 stop here without a message, before anything is read.
    if (Appel != 0) return;
    const bool enRegle = CheckBoxEnRegle->isChecked();
    const TCSection* section = ItemObjectAs<TCSection>(SectionComboBox, SectionComboBox->currentIndex());
    // The first entry stands for all the sections, so index 0 gives -1, as does an entry without
    // an object; only a later entry gives a real section id.
    const int idSection = SectionComboBox->currentIndex() > 0 && section ? section->GetId() : -1;
    const QVector<TLigneStatGenerale> lignes = LireStatistiquesGenerales(type, periode, idSection, enRegle);
    // The export comes before the preview and does not replace it: with the box ticked the user
    // gets both. If the export throws, Garde reports it and no preview opens.
    if (CheckBox1->isChecked()) {
        const std::unique_ptr<TClientDataSet> d = DataSetStatistiquesGenerales(lignes);
        ExportDataSetToExcel(d.get(), NomFichierStatistiquesGenerales(Session().Annee), titre, QStringLiteral("id_section;ordre_niveau"),
                             false);
    }
    TFormImpStatistiques form(this);
    form.CodeSession = code;
    // The same flag filtered the rows above; the report needs it again for the general average on
    // its totals line, so that both cover the same students.
    form.OnlyEleveEnRegle = enRegle;
    form.QRLabelTitre->Caption = titre;
    // Puts the year's own pass mark in the three heads that name it; this must come before the
    // preview.
    form.SetCaptionsMoyenne(LireParametreRegle(Session().Annee, CleMoyenneAdmission, QStringLiteral("R"), QStringLiteral("10")));
    RemplirEnteteDepuisConfiguration(form.Entete, Session().Annee);
    form.SetLignes(lignes);
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
