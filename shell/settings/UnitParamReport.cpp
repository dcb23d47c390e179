/*
 * Shows a set of report-card settings from the configuration and writes them back together. Ouvrir
 * builds the form, has Charger fill the controls from one read of the configuration, then runs it
 * modally. A save checks the number and the format, gathers column and text pairs from the
 * controls, reads the stored settings again, writes the pairs, and compares the two sets to tell
 * what changed. CasesACocher ties the check boxes to their columns for both directions, and the
 * ids of the radio buttons are themselves the stored values.
 */
#include "UnitParamReport.h"

#include "ColonnesBulletin.h"
#include "Dialogs.h"
#include "DonneesConfiguration.h"
#include "GridList.h"
#include "LoginState.h"
#include "ReglesParametres.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Builds a framed row of radio buttons whose ids are their positions in items, starting at 0. The
// button group is handed back through the last parameter and belongs to the box, so it is
// destroyed with it.
QGroupBox* Groupe(QWidget* parent, const char* name, const QString& caption, const QStringList& items, QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    group = new QButtonGroup(box);
    auto* h = new QHBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        h->addWidget(b);
    }
    return box;
}

void Choisir(QButtonGroup* group, int index)
{
    // An id with no button, such as -1, gives null and leaves the current choice unchanged. The
    // group is exclusive, so checking one button unchecks the other.
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}
} // namespace

TFormParamReport::TFormParamReport(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamReport"));
    auto caseACocher = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    // The rule of the parameter the field sets (a whole number from 1 to the year's number of
    // sequences): a value refused as it is typed, or at the save, is told naming those bounds, and
    // the field shows again what it showed.
    const TRegleParametre minSequences = RegleParametre(CleMinSequences, QStringLiteral("E"));
    JvValidateEditMinSequence = new TChampNombre(this, minSequences.Bas, minSequences.Haut, 0, QStringLiteral("Min séquence"));
    JvValidateEditMinSequence->setObjectName(QStringLiteral("JvValidateEditMinSequence"));
    JvValidateEditMinSequence->setToolTip(QStringLiteral("Nombre minimal de séquences pour être classé en fin d'année"));
    ComboBoxFormatBulletin = new QComboBox(this);
    ComboBoxFormatBulletin->setObjectName(QStringLiteral("ComboBoxFormatBulletin"));
    // Charger finds the stored format by its text, not by its position, so the entries can be
    // reordered but a renamed one no longer matches the rows that hold the old name.
    ComboBoxFormatBulletin->addItems(FormatsBulletin());
    CheckBoxAfficherLogoSurBulletin =
        caseACocher("CheckBoxAfficherLogoSurBulletin", QStringLiteral("Afficher le logo sur le bulletin de notes"));
    CheckBoxAfficherProfileClasseSurBUlletin = caseACocher(
        "CheckBoxAfficherProfileClasseSurBUlletin", QStringLiteral("Afficher le profil de la classe sur le bulletin de notes"));
    CheckBoxSaisirNoteEleveEnRegle = caseACocher("CheckBoxSaisirNoteEleveEnRegle",
                                                 QStringLiteral("Saisir uniquement les notes des élèves en règle"));
    CheckBoxAfficheAppreciation =
        caseACocher("CheckBoxAfficheAppreciation", QStringLiteral("Afficher les appréciations sur les bulletins"));
    // The position of each caption is the number written to rappel_moyenne: 0, 1 or 2. A new order
    // would change the meaning of rows already stored, and the value 2 is also tested by
    // RadioGroupTypeRappelMoyenneClick.
    RadioGroupTypeRappelMoyenne = Groupe(this, "RadioGroupTypeRappelMoyenne", QStringLiteral("Moyennes à rappeler"),
                                         {QStringLiteral("Séquentiel"), QStringLiteral("Trimestriel"),
                                          QStringLiteral("Pas de rappel")},
                                         RadioGroupTypeRappelMoyenneItems);
    // Here too the position is what is stored, in type_rappel_moyenne: 0 for "Non", 1 for "Oui".
    RadioGroupRappelMoyenneRang = Groupe(this, "RadioGroupRappelMoyenneRang", QStringLiteral("Rappeler également les rangs ?"),
                                         {QStringLiteral("Non"), QStringLiteral("Oui")}, RadioGroupRappelMoyenneRangItems);
    CheckBoxAfficherSignatureSurBulletin =
        caseACocher("CheckBoxAfficherSignatureSurBulletin",
                    QStringLiteral("Afficher la signature du responsable sur le bulletin de notes"));
    CheckBoxAfficherOrientationSurLeBulletinAnnuel = caseACocher(
        "CheckBoxAfficherOrientationSurLeBulletinAnnuel",
        QStringLiteral("Pour les élèves promus, afficher sur le bulletin annuel le niveau et l'orientation choisie pour la "
                       "classe supérieure"));
    CheckBoxAfficheNomEnseignant =
        caseACocher("CheckBoxAfficheNomEnseignant", QStringLiteral("Afficher les noms des enseignants sur les bulletins"));
    ButtonEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    ButtonEnregistrer->setObjectName(QStringLiteral("ButtonEnregistrer"));
    ButtonEnregistrer->setDefault(true);
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ButtonFermer->setObjectName(QStringLiteral("ButtonFermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Min séquence: "), JvValidateEditMinSequence);
    f->addRow(QStringLiteral("Format Bulletin :"), ComboBoxFormatBulletin);
    auto* rappel = new QGroupBox(QStringLiteral("Rappel des moyennes"), this);
    auto* rv = new QVBoxLayout(rappel);
    rv->addWidget(RadioGroupTypeRappelMoyenne);
    rv->addWidget(RadioGroupRappelMoyenneRang);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(ButtonEnregistrer);
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    for (QCheckBox* c : {CheckBoxAfficherLogoSurBulletin, CheckBoxAfficherProfileClasseSurBUlletin,
                         CheckBoxSaisirNoteEleveEnRegle, CheckBoxAfficheAppreciation})
        v->addWidget(c);
    v->addWidget(rappel);
    for (QCheckBox* c : {CheckBoxAfficherSignatureSurBulletin, CheckBoxAfficherOrientationSurLeBulletinAnnuel,
                         CheckBoxAfficheNomEnseignant})
        v->addWidget(c);
    v->addLayout(boutons);
    Garde = new TGardeSaisie(this, {JvValidateEditMinSequence});

    // idClicked comes from a click by the user, not from setChecked, which is why
    // SetTypeRappelMoyenne calls the handler itself.
    connect(RadioGroupTypeRappelMoyenneItems, &QButtonGroup::idClicked, this,
            &TFormParamReport::RadioGroupTypeRappelMoyenneClick);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TFormParamReport::ButtonEnregistrerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TFormParamReport::ButtonFermerClick);
}

// The one table that links a column to its check box: Charger reads through it, the save writes
// through it, and the captions in the final message come from it. A box left out would be neither
// loaded nor saved. The order counts as well, because the save writes the first four entries
// before the two recall columns and the rest after them.
QList<QPair<QString, QCheckBox*>> TFormParamReport::CasesACocher() const
{
    return {{QStringLiteral("logo_bul"), CheckBoxAfficherLogoSurBulletin},
            {QStringLiteral("profil_bul"), CheckBoxAfficherProfileClasseSurBUlletin},
            {QStringLiteral("saisir_notes_eleve_enregle"), CheckBoxSaisirNoteEleveEnRegle},
            {QStringLiteral("appreciation_saction_automatique"), CheckBoxAfficheAppreciation},
            {QStringLiteral("signature_responsable_sur_bulletin"), CheckBoxAfficherSignatureSurBulletin},
            {QStringLiteral("affiche_orientation_sur_bulletin_annuel"), CheckBoxAfficherOrientationSurLeBulletinAnnuel},
            {QStringLiteral("affiche_nom_enseignant_sur_bulletin"), CheckBoxAfficheNomEnseignant}};
}

// Gives -1 while no button is checked, which is the state before Charger has run.
int TFormParamReport::TypeRappelMoyenne() const { return RadioGroupTypeRappelMoyenneItems->checkedId(); }
void TFormParamReport::SetTypeRappelMoyenne(int index)
{
    Choisir(RadioGroupTypeRappelMoyenneItems, index);
    RadioGroupTypeRappelMoyenneClick();
}
int TFormParamReport::RappelMoyenneRang() const { return RadioGroupRappelMoyenneRangItems->checkedId(); }
void TFormParamReport::SetRappelMoyenneRang(int index) { Choisir(RadioGroupRappelMoyenneRangItems, index); }

void TFormParamReport::RadioGroupTypeRappelMoyenneClick()
{
    // Ranks have nothing to go with when no average is recalled (id 2), so their group is greyed.
    // Its choice is kept and still saved, and comes back into use when another type is picked.
    RadioGroupRappelMoyenneRang->setEnabled(TypeRappelMoyenne() != 2);
}

void TFormParamReport::Ouvrir(QWidget* owner)
{
    TFormParamReport form(owner);
    // Has to come before the form is shown: it fills the controls and leaves a choice in both
    // radio groups, which the save counts on.
    form.Charger();
    form.setWindowTitle(QStringLiteral("Paramètres propres à TALVEN Duruzi"));
    ShowModal(&form);
}

void TFormParamReport::Charger()
{
    const QMap<QString, QString> configuration = LireConfiguration();
    // Without this right the settings can be looked at but not saved; the other controls stay
    // enabled.
    ButtonEnregistrer->setEnabled(Session().CanEditArchive);
    // An empty table leaves the controls blank; saving creates the row.
    auto texte = [&configuration](const QString& column) { return configuration.value(column); };
    JvValidateEditMinSequence->setText(texte(QStringLiteral("min_sequence")));
    // A format missing from the list gives -1, so nothing is selected, and the save asks for a
    // format before it writes.
    ComboBoxFormatBulletin->setCurrentIndex(ComboBoxFormatBulletin->findText(texte(QStringLiteral("format_bulletin"))));
    // Any text but "1" leaves the box unchecked, and so does a column with no value.
    for (const auto& [column, box] : CasesACocher()) box->setChecked(texte(column) == QLatin1String("1"));
    const QString rappel = texte(QStringLiteral("rappel_moyenne"));
    // Anything other than "0" or "1" counts as no recall: "2" and an empty text both give id 2,
    // which also greys the rank group.
    SetTypeRappelMoyenne(rappel == QLatin1String("0") ? 0 : rappel == QLatin1String("1") ? 1 : 2);
    // The default goes the other way here: "0" alone gives "Non", while an empty text gives "Oui".
    SetRappelMoyenneRang(texte(QStringLiteral("type_rappel_moyenne")) == QLatin1String("0") ? 0 : 1);
}

void TFormParamReport::ButtonEnregistrerClick()
{
    // Min séquence: a whole number from 1 to the year's number of sequences, else told (naming
    // them) and the field given back what it showed before.
    double minSequence = 0;
    // Fills minSequence when it returns true; nothing has been read from the other controls or
    // written yet.
    if (!JvValidateEditMinSequence->Valider(minSequence)) return;
    if (ComboBoxFormatBulletin->currentIndex() < 0) {
        MessageDlg(MessageFormatBulletin(), TMsgDlgType::mtWarning, mbOK);
        ComboBoxFormatBulletin->setFocus();
        return;
    }
    // Values are gathered as text, the form in which LireConfiguration gives them, so that old and
    // new can be compared directly further down.
    QList<QPair<QString, QString>> colonnes;
    auto colonne = [&](const QString& column, const QString& value) { colonnes.append({column, value}); };
    auto ouiNon = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    const auto cases = CasesACocher();
    // The field delivers a double while the column takes a whole number: 3.0 is written as "3".
    colonne(QStringLiteral("min_sequence"), QString::number(qRound(minSequence)));
    colonne(QStringLiteral("format_bulletin"), ComboBoxFormatBulletin->currentIndex() < 0 ? QString()
                                                                                          : ComboBoxFormatBulletin->currentText());
    // The bounds 4 here and in the loop after the recall columns must stay equal, or a check box
    // would be written twice or not at all.
    for (int i = 0; i < 4; ++i) colonne(cases[i].first, ouiNon(cases[i].second));
    // Charger has checked a button in both groups, so these ids are in range; with none checked,
    // "-1" would be written.
    colonne(QStringLiteral("rappel_moyenne"), QString::number(TypeRappelMoyenne()));
    colonne(QStringLiteral("type_rappel_moyenne"), QString::number(RappelMoyenneRang()));
    for (int i = 4; i < cases.size(); ++i) colonne(cases[i].first, ouiNon(cases[i].second));
    // The settings as stored before, to name in the box what the save changed.
    QMap<QString, QString> avant;
    // Has to be read before the write, otherwise the comparison would find the new values on both
    // sides. If the read fails, the save stops here with nothing written and the form still open.
    if (!SansErreur([&] { avant = LireConfiguration(); })) return;
    // The whole list is passed, unchanged settings included. On false the form stays open with its
    // entries.
    const bool ecrit = EnregistrerConfiguration(colonnes);
    if (!ecrit) return;
    // Names for the columns that have no check box, as shown to the user; the loop below adds the
    // captions of the boxes.
    QMap<QString, QString> noms{{QStringLiteral("min_sequence"), QStringLiteral("Min séquence")},
                                {QStringLiteral("format_bulletin"), QStringLiteral("Format Bulletin")},
                                {QStringLiteral("rappel_moyenne"), QStringLiteral("Moyennes à rappeler")},
                                {QStringLiteral("type_rappel_moyenne"), QStringLiteral("Rappeler également les rangs")}};
    for (const auto& [column, box] : cases) noms.insert(column, box->text());
    QStringList changes;
    // A setting counts as changed when its text differs: "1" turned into "0" is listed, "3" saved
    // again as "3" is not. A column that had no value reads as an empty text, so writing "0" there
    // is listed too. A column without a name in noms would appear under its own name.
    for (const auto& [column, valeur] : colonnes)
        if (avant.value(column) != valeur) changes << noms.value(column, column);
    QString texte = QStringLiteral("Les paramètres propres à TALVEN Duruzi ont été enregistrés (format des bulletins : %1, min séquence : %2).")
                        .arg(ComboBoxFormatBulletin->currentIndex() < 0 ? QStringLiteral("aucun") : ComboBoxFormatBulletin->currentText(),
                             QString::number(minSequence));
    // Both texts go into one arg call, which replaces the markers in a single pass, so a percent
    // sign inside a caption is not taken for a marker.
    texte += changes.isEmpty() ? QStringLiteral("\r\nAucun réglage n'a changé.")
                               : QStringLiteral("\r\n%1 réglage(s) modifié(s) : %2.").arg(QString::number(changes.size()), changes.join(QStringLiteral(" ; ")));
    // Over the form, before it closes.
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
    // Reached after a successful write only; each earlier return leaves the form open for another
    // try.
    accept();
}
