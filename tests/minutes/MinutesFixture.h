#pragma once
// Classes, marks and averages seeded straight into the year database for the minutes and
// transcript tests, and readers of what the printouts hold (page model, PDF text).

#include "DbTest.h"

#include "MinutesMenu.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "ReportRender.h"
#include "TQDataModuleU.h"
#include "TextesIlliblesOuBarres.h"
#include "ObjectLists.h"
#include "UniteCClasse.h"

#include <QComboBox>

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

class MinutesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Session().Login = QStringLiteral("admin");
        Session().SaisirUniquementLesNotesDesElevesEnRegle = false;
        RegisterMinutesForms();
        DonnerTousLesDroits();  // the menu items of the printouts
        Exec(QStringLiteral("INSERT IGNORE INTO niveau(code, nom, ordre, moyenne_min_admi) VALUES('N1', 'Niveau 1', 1, 10)"));
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, tel) VALUES('PROF1', 'TITULAIRE', 'Jean', '699000000')"));
        Exec(QStringLiteral("INSERT INTO personnel(mat, civilite) VALUES('PROF1', 'Monsieur')"));
    }

    // A class of the language ("FR" or "EN") headed by PROF1.
    void AddClass(const QString& code, const QString& langue = QStringLiteral("FR"))
    {
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue, prof_titulaire) "
                            "VALUES('%1', 'Classe %1', 'N1', (SELECT id FROM langue WHERE code = '%2'), 'PROF1')")
                 .arg(code, langue));
    }
    void AddSubject(const QString& classe, const QString& matiere, double coef, int groupe = 1)
    {
        Exec(QStringLiteral("INSERT IGNORE INTO matiere(code, lib) VALUES('%1', 'Lib %1')").arg(matiere));
        Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant, id_langue) "
                            "VALUES('%1', '%2', %3, %4, 'PROF1', (SELECT id_langue FROM classe WHERE code = '%1'))")
                 .arg(classe, matiere)
                 .arg(coef)
                 .arg(groupe));
    }
    void AddStudent(const QString& mat, const QString& nom, const QString& classe, bool enRegle = true)
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('%1', '%2', 'P')").arg(mat, nom));
        Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, en_regle, exclu, sexe, dnais) VALUES('%1', '%2', '%3', '0', 'M', '2010-05-01')")
                 .arg(mat, classe, enRegle ? QStringLiteral("1") : QStringLiteral("0")));
    }
    // A sequence mark; NaN-free: dispensed marks pass note -1 and dispensed true.
    void SeqMark(const QString& eleve, const QString& matiere, const QString& seq, double note, bool dispense = false)
    {
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES('%1', '%2', '%3', %4, '%5', '1')")
                 .arg(eleve, matiere, seq)
                 .arg(note)
                 .arg(dispense ? QStringLiteral("1") : QStringLiteral("0")));
    }
    void SeqAverage(const QString& eleve, const QString& seq, double moyenne, bool classe = true)
    {
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '%2', %3, '%4')")
                 .arg(eleve, seq)
                 .arg(moyenne)
                 .arg(classe ? QStringLiteral("1") : QStringLiteral("0")));
    }

    static QString F2(double v)
    {
        const QString t = QLocale().toString(v, 'f', 2);
        return t.rightJustified(5, QLatin1Char('0'));
    }

    // Captures the model of the next modal preview, and saves it as a PDF file.
    void CapturePreview(const QString& pdfPath = QString())
    {
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [this, pdfPath](QDialog* d) {
            auto* p = static_cast<TQRPreview*>(d);
            Pages = p->Pages();
            ++Previews;
            if (!pdfPath.isEmpty()) p->SaveAsPdf(pdfPath);
            return int(mrOk);
        });
    }
    // Texts of every item of that name, page after page.
    QStringList Texts(const QString& name, int page = -1) const
    {
        QStringList r;
        for (int i = 0; i < Pages.PageCount(); ++i) {
            if (page >= 0 && i != page) continue;
            for (const TQRPageItem* it : Pages.Pages[i].FindAll(name)) r << it->Text;
        }
        return r;
    }
    QString Text(const QString& name) const
    {
        const QStringList t = Texts(name);
        return t.isEmpty() ? QStringLiteral("<absent>") : t.first();
    }
    static QString PdfText(const QString& path, const QStringList& options = {})
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TQRPageModel Pages;
    int Previews = 0;
    QTemporaryDir Dir;

    // The entry of a class list holding the class of that code (-1 when none).
    static int IndexClasse(const QComboBox* liste, const QString& code)
    {
        for (int i = 0; i < liste->count(); ++i)
            if (auto* c = ItemObjectAs<TCClasse>(liste, i); c && c->GetCode() == code) return i;
        return -1;
    }
};

// Population statistics of a list of marks around a given mean.
inline double Deviation(const std::vector<double>& v, double mean)
{
    double s = 0;
    for (double x : v) s += (x - mean) * (x - mean);
    return v.empty() ? 0 : std::sqrt(s / v.size());
}
