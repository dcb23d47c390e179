// duruzi-manual: a tool of the build. Makes the user manual, written in Markdown in the source
// tree, into the PDF file that the program's Aide > Sommaire opens:
//
//     duruzi-manual <manuel.md> <"Duruzi manual.pdf">
//
// Qt's own Markdown reader lays the text out (QTextDocument) and QPdfWriter writes the pages, A4
// with the page numbers at the foot. The file is written under a temporary name and renamed when
// complete, so a failed run never leaves half a manual where the program looks for it.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {
int Echec(const QString& message)
{
    std::fprintf(stderr, "duruzi-manual : %s\n", message.toLocal8Bit().constData());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // No screen is needed to lay out and write the pages.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return Echec(QStringLiteral("usage : duruzi-manual <manuel.md> <sortie.pdf>"));

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) return Echec(QStringLiteral("lecture impossible de %1").arg(args[1]));
    const QString texte = QString::fromUtf8(source.readAll());
    if (texte.trimmed().isEmpty()) return Echec(QStringLiteral("%1 est vide").arg(args[1]));

    QTextDocument document;
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPointSizeF(10.5);
    document.setDefaultFont(police);
    document.setMarkdown(texte, QTextDocument::MarkdownDialectGitHub);

    const QString cible = args[2];
    const QString provisoire = cible + QStringLiteral(".part");
    QFile::remove(provisoire);
    {
        QPdfWriter pdf(provisoire);
        pdf.setTitle(QStringLiteral("TALVEN Duruzi - Manuel de l'utilisateur"));
        pdf.setCreator(QStringLiteral("TALVEN Duruzi"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        document.print(&pdf);
    }
    if (QFileInfo(provisoire).size() == 0) {
        QFile::remove(provisoire);
        return Echec(QStringLiteral("le fichier %1 n'a pas pu être écrit").arg(cible));
    }
    QFile::remove(cible);
    if (!QFile::rename(provisoire, cible)) {
        QFile::remove(provisoire);
        return Echec(QStringLiteral("le fichier %1 n'a pas pu être mis en place").arg(cible));
    }
    return 0;
}
