#include "selectcls_bulU.h"

#include "CartesBulletin.h"
#include "ChoixBulletin.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "LotParallele.h"
#include "PdfUtils.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteCSerie.h"
#include "UniteFonctionReport.h"
#include "UniteStatistiquesBulletin.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QThread>

#include <optional>

namespace {

template <class W> W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

void Avertir(const QString& texte) { MessageDlg(texte, TMsgDlgType::mtWarning, mbOK); }
void Erreur(const QString& texte) { MessageDlg(texte, TMsgDlgType::mtError, mbOK); }

// A part of a file name with the characters a file name may not hold replaced by "_".
QString NomFichierSur(QString texte)
{
    static const QRegularExpression interdits(QStringLiteral("[\\\\/:*?\"<>|]"));
    return texte.replace(interdits, QStringLiteral("_"));
}

// A positive whole number typed in an edit; 0 when the text is not one.
int Entier(const QLineEdit* edit)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TSelectcls_Bul::TSelectcls_Bul(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Selectcls_Bul"));
    CreerChaineGrille(this, SQLQuery1, DataSetProvider1, ClientDataSet1, TQDataModule->TQSQLConnection);

    RadioGroupSession = BoiteTypeBulletin(this, "RadioGroupSession", SessionSequentiel, SessionTrimestriel, SessionAnnuel,
                                          [this] { RadioGroupSessionClick(); });
    SessionLabel = Named(new QLabel(QStringLiteral("Séquence : "), this), "SessionLabel");
    // A pure drop-down list: a period is one of the listed values.
    ComboBoxSequenceTrimestre = Named(new QComboBox(this), "ComboBoxSequenceTrimestre");

    RadioGroup2 = Named(new QGroupBox(QStringLiteral("Critère de recherche"), this), "RadioGroup2");
    CritereCode = new QRadioButton(QStringLiteral("Code"), RadioGroup2);
    CritereLibelle = new QRadioButton(QStringLiteral("Libellé"), RadioGroup2);
    CritereNiveau = new QRadioButton(QStringLiteral("Niveau"), RadioGroup2);
    CritereCode->setChecked(true);
    auto* criteres = new QHBoxLayout(RadioGroup2);
    for (QRadioButton* b : {CritereCode, CritereLibelle, CritereNiveau}) {
        criteres->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TSelectcls_Bul::RadioGroup2Click);
    }
    Edit1 = Named(new QLineEdit(this), "Edit1");
    ComboBox3 = Named(new QComboBox(this), "ComboBox3");
    ComboBox3->hide();

    dbgrid1 = CreerGrilleListe(this, "dbgrid1",
                               {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau"), QStringLiteral("Effectif")});
    CheckBoxAppercu = Named(new QCheckBox(QStringLiteral("Aperçu"), this), "CheckBoxAppercu");
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement = Named(new QCheckBox(QStringLiteral("Eff=Elv en rgl"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxLimite = Named(new QCheckBox(QStringLiteral("Limiter l'intervalle d'impression?"), this), "CheckBoxLimite");
    Label1 = Named(new QLabel(QStringLiteral("Début :"), this), "Label1");
    JvValidateEditDebut = Named(new QLineEdit(QStringLiteral("1"), this), "JvValidateEditDebut");
    JvValidateEditDebut->setEnabled(false);
    Label2 = Named(new QLabel(QStringLiteral("Nombre de bulletins à imprimer :"), this), "Label2");
    JvValidateEditFin = Named(new QLineEdit(QStringLiteral("300"), this), "JvValidateEditFin");
    JvValidateEditFin->setEnabled(false);
    CheckSectionAnglophone = Named(CaseMatieresReussies(this), "CheckSectionAnglophone");
    Label3 = Named(new QLabel(QStringLiteral("Note minimale de réussite :"), this), "Label3");
    JvValidateEditMinAvrgMark = Named(ChampNoteMinimale(this), "JvValidateEditMinAvrgMark");
    RadioGroupDestination = Named(new QGroupBox(QStringLiteral("Destination"), this), "RadioGroupDestination");
    DestinationImprimante = new QRadioButton(QStringLiteral("Imprimante"), RadioGroupDestination);
    DestinationPDF = new QRadioButton(QStringLiteral("PDF"), RadioGroupDestination);
    DestinationImprimante->setChecked(true);
    auto* destinations = new QHBoxLayout(RadioGroupDestination);
    destinations->addWidget(DestinationImprimante);
    destinations->addWidget(DestinationPDF);
    CheckBoxAfficheNoteEvaluation =
        Named(new QCheckBox(QStringLiteral("Avec note des évaluations"), this), "CheckBoxAfficheNoteEvaluation");
    CheckBoxAfficheNoteEvaluation->hide();
    CheckBoxDetailBulAnnuelTrimestre =
        Named(new QCheckBox(QStringLiteral("Uniquement détails trimestres"), this), "CheckBoxDetailBulAnnuelTrimestre");
    CheckBoxDetailBulAnnuelTrimestre->hide();
    BitBtn4 = Named(new QPushButton(QStringLiteral("Fermer"), this), "BitBtn4");

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioGroupSession, 0, 0, 1, 4);
    grid->addWidget(SessionLabel, 1, 0);
    grid->addWidget(ComboBoxSequenceTrimestre, 1, 1);
    grid->addWidget(RadioGroup2, 2, 0, 1, 4);
    grid->addWidget(Edit1, 3, 0, 1, 4);
    grid->addWidget(ComboBox3, 3, 0, 1, 4);
    grid->addWidget(dbgrid1, 4, 0, 1, 4);
    grid->addWidget(CheckBoxAppercu, 5, 0);
    grid->addWidget(CheckBoxElevesEnRegleUniquement, 5, 1);
    grid->addWidget(CheckBoxAfficheNoteEvaluation, 5, 2);
    grid->addWidget(CheckBoxDetailBulAnnuelTrimestre, 5, 3);
    grid->addWidget(CheckBoxLimite, 6, 0, 1, 2);
    grid->addWidget(Label1, 7, 0);
    grid->addWidget(JvValidateEditDebut, 7, 1);
    grid->addWidget(Label2, 7, 2);
    grid->addWidget(JvValidateEditFin, 7, 3);
    grid->addWidget(CheckSectionAnglophone, 8, 0, 1, 2);
    grid->addWidget(Label3, 8, 2);
    grid->addWidget(JvValidateEditMinAvrgMark, 8, 3);
    grid->addWidget(RadioGroupDestination, 9, 0, 1, 3);
    grid->addWidget(BitBtn4, 9, 3);

    connect(Edit1, &QLineEdit::textChanged, this, &TSelectcls_Bul::Rafraichirtab);
    connect(ComboBox3, qOverload<int>(&QComboBox::activated), this, &TSelectcls_Bul::Rafraichirtab);
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, &TSelectcls_Bul::Rafraichirtab);
    connect(CheckBoxLimite, &QCheckBox::clicked, this, &TSelectcls_Bul::CheckBoxLimiteClick);
    connect(CheckSectionAnglophone, &QCheckBox::clicked, this, &TSelectcls_Bul::CheckSectionAnglophoneClick);
    connect(dbgrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSelectcls_Bul::Dbgrid1TitleClick);
    connect(dbgrid1, &QTableWidget::cellDoubleClicked, this, &TSelectcls_Bul::Dbgrid1DblClick);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectcls_Bul::~TSelectcls_Bul() = default;

int TSelectcls_Bul::TypeSession() const
{
    return TypeBulletinCoche(SessionTrimestriel, SessionAnnuel);
}

void TSelectcls_Bul::SetTypeSession(int type)
{
    CocherTypeBulletin(type, SessionSequentiel, SessionTrimestriel, SessionAnnuel);
    RadioGroupSessionClick();
}

void TSelectcls_Bul::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("ordre");
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT code, nom FROM niveau ORDER BY ordre, code"));
    ComboBox3->clear();
    for (const QVector<QVariant>& r : TQDataModule->ClientDataSetDonnees1->Rows()) ComboBox3->addItem(r[1].toString(), r[0]);
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    SessionLabel->setText(QStringLiteral("Séquence : "));
    FillComboboxSessions(ComboBoxSequenceTrimestre, 0);
    ComboBoxSequenceTrimestre->setCurrentIndex(0);
    CritereCode->setChecked(true);
    SessionSequentiel->setChecked(true);
    Edit1->show();
    Edit1->clear();
    Rafraichirtab();
    setWindowTitle(QStringLiteral("Sélectionner une classe"));
}

void TSelectcls_Bul::Ouvrir(QWidget* owner)
{
    auto* form = new TSelectcls_Bul(owner);
    form->Preparer();
    ShowModal(form);
    delete form;
}

void TSelectcls_Bul::Rafraichirtab()
{
    QStringList sql{QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre,"),
                    CheckBoxElevesEnRegleUniquement->isChecked()
                        ? QStringLiteral("(SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.en_regle = '1' AND "
                                         "E.exclu = '0') AS effectif")
                        : QStringLiteral("(SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0') AS effectif"),
                    QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv")};
    QMap<QString, QVariant> params;
    if (CritereNiveau->isChecked()) {
        sql << QStringLiteral("WHERE C.niv = :niveau");
        params.insert(QStringLiteral("niveau"), ComboBox3->currentData().toString());
    } else if (!Edit1->text().isEmpty()) {
        sql << (CritereCode->isChecked() ? QStringLiteral("WHERE UPPER(C.code) LIKE :texte") : QStringLiteral("WHERE UPPER(C.lib) LIKE :texte"));
        params.insert(QStringLiteral("texte"), MotifContient(Edit1->text().toUpper()));
    }
    if (Trich == QLatin1String("code"))
        sql << ClauseTri(QStringLiteral("C.code"), Trisens, QString());
    else if (Trich == QLatin1String("lib"))
        sql << ClauseTri(QStringLiteral("C.lib"), Trisens, QStringLiteral(", C.code ASC"));
    else if (Trich == QLatin1String("effectif"))
        sql << ClauseTri(QStringLiteral("effectif"), Trisens, QStringLiteral(", C.code ASC"));
    else
        sql << ClauseTri(QStringLiteral("N.ordre"), Trisens, QStringLiteral(", C.code ASC"));
    TTQDataModule::OpenChain(SQLQuery1, ClientDataSet1, sql.join(QLatin1Char('\n')), params);

    const TClientDataSet* d = ClientDataSet1;
    const QStringList champs = d->FieldNames();
    const int cols[] = {int(champs.indexOf(QStringLiteral("code"))), int(champs.indexOf(QStringLiteral("lib"))),
                        int(champs.indexOf(QStringLiteral("niv"))), int(champs.indexOf(QStringLiteral("effectif")))};
    dbgrid1->setRowCount(0);
    dbgrid1->setRowCount(d->RecordCount());
    for (int r = 0; r < d->RecordCount(); ++r)
        for (int c = 0; c < 4; ++c) dbgrid1->setItem(r, c, new QTableWidgetItem(d->Rows()[r][cols[c]].toString()));
    if (d->RecordCount() > 0) dbgrid1->setCurrentCell(0, 0);
}

void TSelectcls_Bul::RadioGroupSessionClick()
{
    const int type = TypeSession();
    SessionLabel->setVisible(type != CARTE_ANNEE);
    ComboBoxSequenceTrimestre->setVisible(type != CARTE_ANNEE);
    ComboBoxSequenceTrimestre->clear();
    if (type == CARTE_SEQUENCE) {
        SessionLabel->setText(QStringLiteral("Séquence"));
        for (int i = 1; i <= 6; ++i) ComboBoxSequenceTrimestre->addItem(QString::number(i));
    } else if (type == CARTE_TRIMESTRE) {
        SessionLabel->setText(QStringLiteral("Trimestre"));
        for (int i = 1; i <= 3; ++i) ComboBoxSequenceTrimestre->addItem(QString::number(i));
    }
    ComboBoxSequenceTrimestre->setCurrentIndex(ComboBoxSequenceTrimestre->count() > 0 ? 0 : -1);
    CheckBoxAfficheNoteEvaluation->setVisible(type == CARTE_TRIMESTRE);
    CheckBoxAfficheNoteEvaluation->setEnabled(type == CARTE_TRIMESTRE);
    CheckBoxDetailBulAnnuelTrimestre->setVisible(type == CARTE_ANNEE);
}

void TSelectcls_Bul::RadioGroup2Click()
{
    const bool niveau = CritereNiveau->isChecked();
    Edit1->setVisible(!niveau);
    ComboBox3->setVisible(niveau);
    if (!niveau) {
        const QSignalBlocker bloque(Edit1);
        Edit1->clear();
    }
    Rafraichirtab();
}

void TSelectcls_Bul::CheckBoxLimiteClick()
{
    const bool limite = CheckBoxLimite->isChecked();
    JvValidateEditDebut->setEnabled(limite);
    JvValidateEditFin->setEnabled(limite);
    JvValidateEditDebut->setText(limite ? QStringLiteral("1") : QString());
    JvValidateEditFin->setText(limite ? QStringLiteral("300") : QString());
}

void TSelectcls_Bul::CheckSectionAnglophoneClick()
{
    BasculerNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark);
}

void TSelectcls_Bul::Dbgrid1TitleClick(int column)
{
    static const char* champs[] = {"code", "lib", "ordre", "effectif"};
    if (column < 0 || column > 3) return;
    BasculerTri(Trich, Trisens, QLatin1String(champs[column]), QStringLiteral("ASC"), QStringLiteral("DESC"));
    Rafraichirtab();
}

void TSelectcls_Bul::Dbgrid1DblClick()
{
    try {
        if (CheckBoxAfficheNoteEvaluation->isChecked()) {
            if (TypeSession() == CARTE_TRIMESTRE) PrintTermReportWithDetail();
        } else {
            PrintClassReport();
        }
    } catch (const Exception& e) {
        MessageDlg(e.Message, TMsgDlgType::mtError, mbOK);
    }
}

void TSelectcls_Bul::PrintClassReport() { Imprimer(false); }

void TSelectcls_Bul::PrintTermReportWithDetail() { Imprimer(true); }

void TSelectcls_Bul::Imprimer(bool avecEvaluations)
{
    DossierTravail.clear();
    FichierFusionne.clear();
    // One read of each setting, of each grading scale and of the server's clock for the whole print.
    const TMemoiresLot memoires;
    const int ligneClasse = dbgrid1->currentRow();
    if (ligneClasse < 0 || ligneClasse >= ClientDataSet1->RecordCount()) {
        Avertir(QStringLiteral("Veuillez sélectionner une classe."));
        return;
    }
    ClientDataSet1->SetRecNo(ligneClasse + 1);
    const QString codeClasse = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    const int type = avecEvaluations ? int(CARTE_TRIMESTRE) : TypeSession();
    const QString texte = ComboBoxSequenceTrimestre->currentText();
    const QString annee = Session().Annee;

    // Range.
    const bool limite = CheckBoxLimite->isChecked();
    const int debut = Entier(JvValidateEditDebut), nombre = Entier(JvValidateEditFin);
    if (limite && (debut <= 0 || nombre <= 0)) {
        Erreur(QStringLiteral("Les Limites sont incorrectes\r\nLe début ainsi que le nombre de bulletin à imprimer doivent être "
                              "au moins égale à 1"));
        return;
    }

    // The students of the run, in alphabetical order.
    const double versementMin = CalculVersementMin(codeClasse);
    QStringList sql{QStringLiteral("SELECT E.mat, lnais, dnais, P.nom, pnom, E.idclasse, E.orientation_serie AS num_serie_orientation"),
                    QStringLiteral("FROM eleve E, personne P, classe C, niveau N"),
                    QStringLiteral("WHERE E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code"),
                    QStringLiteral("AND E.idclasse = :classe AND E.exclu = '0'")};
    QMap<QString, QVariant> params{{QStringLiteral("classe"), codeClasse}};
    if (versementMin > 0) {
        sql << QStringLiteral("AND (E.en_regle = '1' OR E.montant_verse >= :min_versement)");
        params.insert(QStringLiteral("min_versement"), versementMin);
    } else if (CheckBoxElevesEnRegleUniquement->isChecked()) {
        sql << QStringLiteral("AND (E.en_regle = '1')");
    }
    sql << QStringLiteral("ORDER BY nom ASC, pnom ASC, E.mat ASC");
    if (limite) sql << QStringLiteral("LIMIT %1, %2").arg(debut - 1).arg(nombre);
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees2, TQDataModule->ClientDataSetDonnees2, sql.join(QLatin1Char('\n')),
                             params);
    struct Eleve {
        QString mat, nom, pnom;
        bool aSerie;
        int serie;
    };
    QVector<Eleve> eleves;
    {
        TClientDataSet* d = TQDataModule->ClientDataSetDonnees2;
        for (d->First(); !d->Eof(); d->Next()) {
            const TField s = d->FieldByName(QStringLiteral("num_serie_orientation"));
            eleves.append({d->FieldByName(QStringLiteral("mat")).AsString(), d->FieldByName(QStringLiteral("nom")).AsString(),
                           d->FieldByName(QStringLiteral("pnom")).AsString(), !s.IsNull(), s.IsNull() ? 0 : s.AsInteger()});
        }
    }
    if (eleves.isEmpty()) {
        Erreur(QStringLiteral("Aucun élève en règle dans cette classe."));
        TQDataModule->CloseAllDataSet();
        return;
    }

    // Minimum mark.
    double noteReussite = -1;
    if (!LireNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark, QStringLiteral("La note minimal est incorrecte."),
                                  noteReussite))
        return;

    // The averages of the class, students in good standing.
    int periode = -1;
    if (type == CARTE_SEQUENCE || type == CARTE_TRIMESTRE) {
        periode = type == CARTE_SEQUENCE ? ComboBoxSequenceTrimestre->currentIndex() + 1 : texte.toInt();
        const bool seq = type == CARTE_SEQUENCE;
        if (!PremierSansMoyenne(codeClasse, true, type, periode).isEmpty()) {
            Avertir(seq ? QStringLiteral("Veuillez d'abord calculer les moyennes séquentielles en classe de ") + codeClasse +
                              QStringLiteral(" pour la séquence ") + texte
                        : QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de '") + codeClasse +
                              QStringLiteral("' pour le trimestre ") + texte);
            return;
        }
    } else if (!MoyenneAnnuelleEstCalculee(codeClasse)) {
        Avertir(QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe"));
        return;
    }

    TContexteCarte ctx;
    const QString refusMethode = LireContexteCarte(ctx, codeClasse, type, periode, CheckBoxElevesEnRegleUniquement->isChecked(),
                                                   CheckSectionAnglophone->isChecked(), noteReussite,
                                                   CheckBoxDetailBulAnnuelTrimestre->isChecked());
    if (!refusMethode.isEmpty()) {
        ShowMessage(refusMethode);
        return;
    }
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(codeClasse, annee));
    if (!classe) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(codeClasse));

    // Refusals that would stop the run at its first card come before anything is produced.
    const QString refusModele = RefusModeleCarte(ctx, avecEvaluations);
    if (!refusModele.isEmpty()) {
        ShowMessage(refusModele);
        return;
    }
    if (type == CARTE_TRIMESTRE) {
        QStringList matricules;
        for (const Eleve& e : eleves) matricules << e.mat;
        if (!SansMoyennesTrimestre(matricules, periode).isEmpty()) {
            Avertir(QStringLiteral("Impossible d'imprimer le bulletin de cete élève.\r\n"
                                   "Assurez-vous qu'il n'est pas exclu et que toutes ses notes sont saisies."));
            return;
        }
    }

    // Destination.
    const bool pdf = DestinationPDF->isChecked();
    QString cible;
    std::unique_ptr<TPdfBatch> lot;
    if (pdf) {
        QString repertoire = SelectDirectory(QStringLiteral("Enregistrer le fichier dans le repertoire : "), QDir::homePath());
        if (repertoire.isEmpty()) {
            Avertir(QStringLiteral("Impossible d'ouvrir le repertoire sélectionné."));
            return;
        }
        if (!repertoire.endsWith(QLatin1Char('/'))) repertoire += QLatin1Char('/');
        const QString code = NomFichierSur(codeClasse), per = NomFichierSur(texte);
        QString base;
        if (type == CARTE_SEQUENCE) {
            base = QStringLiteral("BULLETINS_SEQUENCE_") + per + QLatin1Char('_') + code;
            cible = QStringLiteral("Bulletins_Sequence_") + per + QLatin1Char('_') + code + QStringLiteral(".pdf");
        } else if (type == CARTE_TRIMESTRE) {
            base = QStringLiteral("BULLETINS_TRIMESTRE_") + per + QLatin1Char('_') + code;
            cible = QStringLiteral("Bulletins_Trimestre_") + per + QLatin1Char('_') + code + QStringLiteral(".pdf");
        } else {
            base = QStringLiteral("BULLETINS_ANNUELS_") + code;
            cible = QStringLiteral("Bulletins_Annuel_") + code + QStringLiteral(".pdf");
        }
        cible = repertoire + cible;
        // The run's own work folder: no other run's files can enter this merge; it goes away with
        // the run unless a merge fails.
        try {
            lot = std::make_unique<TPdfBatch>(base);
        } catch (const std::exception&) {
            Avertir(QStringLiteral("Impossible de créer le répertoire temporaire."));
            return;
        }
        DossierTravail = lot->Folder();
    }

    // Once per run: statistics, term view, every subject line and photo of the class.
    ctx.Stat = CalcStatBulletin(codeClasse, type, periode, ctx.EnRegle, ctx.MoyenneAdmission);
    std::optional<TVueTrimestre> vue;  // dropped at the end of the run, whatever the end
    if (type == CARTE_TRIMESTRE) vue.emplace(annee, periode, codeClasse);
    TLignesBulletinClasse lignes;
    lignes.Charger(type, periode, ctx.ParTrimestres, codeClasse, type == CARTE_SEQUENCE, vue ? vue->Nom() : QString());
    const QHash<QString, QImage> photos = PhotosClasse(codeClasse);
    QStringList evaluations1, evaluations2;
    if (avecEvaluations) {
        TCDevoir::LoadLisDevoirByCLasseSequence(&evaluations1, annee, codeClasse, QString::number(2 * periode - 1));
        TCDevoir::LoadLisDevoirByCLasseSequence(&evaluations2, annee, codeClasse, QString::number(2 * periode));
        ctx.AlgoMoyenne.clear();
        // Said once for the class here, not once per card by the workers.
        SignalerEvaluationsOmises(ctx.Template, evaluations1, evaluations2);
    }
    // One card, on whichever thread makes it: layout, student, subject lines, filling. It holds what
    // its layout reads until it is printed (the layout goes first).
    QVector<QString> series(eleves.size());
    struct Carte {
        std::unique_ptr<TClientDataSet> lignes;
        std::unique_ptr<TCEleve> eleve;
        std::unique_ptr<TMiseEnPage> miseEnPage;
    };
    const auto faireCarte = [&](int i, TCClasse* classeCarte) {
        const Eleve& e = eleves[i];
        Carte c;
        c.miseEnPage = avecEvaluations ? CreerMiseEnPageEvaluations(ctx.Template, periode, e.mat, evaluations1, evaluations2, false)
                                       : CreerMiseEnPage(ctx.Template, type, periode, ctx.ParTrimestres, series[i]);
        if (!c.miseEnPage) return c;  // a template without this layout produces no card
        c.eleve.reset(TCEleve::findByMatricule(e.mat));
        if (!c.eleve) throw Exception(QStringLiteral("L'élève %1 est introuvable.").arg(e.mat));
        const auto photo = photos.constFind(e.mat);
        c.eleve->SetPhoto(photo == photos.constEnd() ? nullptr : &photo.value());
        c.lignes = std::make_unique<TClientDataSet>();
        lignes.Remplir(e.mat, c.lignes.get());
        PreparerCarte(*c.miseEnPage, ctx, c.eleve.get(), classeCarte, series[i], c.lignes.get());
        return c;
    };

    int n = 0;
    bool annule = false;
    {
        if (type == CARTE_ANNEE) {
            // The orientation series of the annual cards, each read once.
            QHash<int, QString> noms;
            for (int i = 0; i < eleves.size(); ++i) {
                const Eleve& e = eleves[i];
                if (!e.aSerie) continue;
                if (!noms.contains(e.serie)) noms.insert(e.serie, TCSerie::FindNameByNum(e.serie, annee));
                series[i] = noms.value(e.serie);
            }
        }
        const int total = int(eleves.size());
        QStringList matricules;
        for (const Eleve& e : eleves) matricules << e.mat;
        TProgression progression(QStringLiteral("Bulletins de la classe %1").arg(codeClasse), total, true);
        const auto etape = [&](int i) {
            progression.Etape(i, total, QStringLiteral("%1 %2 (%3 / %4)").arg(eleves[i].nom, eleves[i].pnom).arg(i + 1).arg(total));
        };
        if (pdf) {
            // The cards are independent: worker threads make and write them, each with its own
            // connection; this thread follows them in list order, shows the progress and honours
            // the cancel button. File names keep the list order for the merge.
            QVector<QString> chemins;
            for (int i = 0; i < total; ++i) chemins << lot->Reserve(QString::asprintf("%06d_", i + 1) + eleves[i].mat);
            std::vector<char> produite(size_t(total), 0);
            const int fils = FilsDeRendu > 0 ? FilsDeRendu : std::max(1, QThread::idealThreadCount());
            TLotParallele rendu(total, fils, [&]() -> TLotParallele::TEtape {
                // Each worker reads the class, and the discipline of its students, once for its
                // own cards.
                std::shared_ptr<TCClasse> classeFil(TCClasse::FindByCode(codeClasse, annee));
                if (!classeFil) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(codeClasse));
                auto discipline = std::make_shared<TDisciplineClasseMemorisee>(codeClasse, matricules);
                TParametre::TCache::Precharger(annee);
                return [&, classeFil, discipline](int debut, int fin) {
                    // Consecutive cards are written together (their fonts embedded once), one file each.
                    QVector<TQRPageModel> pages;
                    QStringList fichiers;
                    QVector<int> faites;
                    for (int i = debut; i < fin; ++i) {
                        const Carte c = faireCarte(i, classeFil.get());
                        if (!c.miseEnPage) continue;
                        try {
                            pages << c.miseEnPage->Rapport->Prepare();
                        } catch (const std::exception& ex) {
                            Relancer(ex, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
                        }
                        fichiers << chemins[i];
                        faites << i;
                    }
                    try {
                        QRWritePdfs(pages, fichiers);
                    } catch (const std::exception& ex) {
                        Relancer(ex, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
                    }
                    for (int i : faites) produite[size_t(i)] = 1;
                };
            }, 8);
            for (int i = 0; i < total && !annule; ++i) {
                if (progression.Annulee()) {
                    annule = true;
                    break;
                }
                etape(i);
                while (!rendu.Attendre(i, 50)) {
                    if (progression.Annulee()) {
                        annule = true;
                        break;
                    }
                }
                if (annule || !produite[size_t(i)]) continue;
                ++n;
                lot->ReadAhead(i + 1);  // the merge reads the card while the next ones are made
            }
            rendu.Arreter();  // a cancelled run waits for the cards under way; its work folder goes
        } else {
            const TDisciplineClasseMemorisee discipline(codeClasse, matricules);
            for (int i = 0; i < total; ++i) {
                if (progression.Annulee()) {
                    annule = true;
                    break;
                }
                etape(i);
                const Carte c = faireCarte(i, classe.get());
                if (!c.miseEnPage) continue;
                ++n;
                if (CheckBoxAppercu->isChecked())
                    c.miseEnPage->Rapport->PreviewModal();
                else
                    c.miseEnPage->Rapport->Print();
            }
        }
        if (!annule) progression.Etape(total, total);
    }
    // A card that cannot be made ends the run: no merged file, and the cards already exported are
    // of no use without the rest (the work folder goes with the run).

    vue.reset();
    if (!pdf) {
        if (annule) Avertir(QStringLiteral("Impression annulée après %1 bulletin(s).").arg(n));
        return;
    }
    if (annule || n == 0) {
        lot.reset();
        Avertir(annule ? QStringLiteral("Impression annulée : aucun fichier n'a été créé.")
                       : QStringLiteral("Aucun bulletin n'a été produit : aucun fichier n'a été créé."));
        return;
    }
    lot->Merge(cible);  // on failure the work folder and its cards stay for the user
    FichierFusionne = cible;
    MessageDlg(QStringLiteral("%1 bulletin(s) enregistré(s) dans le fichier :\r\n%2").arg(n).arg(QDir::toNativeSeparators(cible)),
               TMsgDlgType::mtInformation, mbOK);
}
