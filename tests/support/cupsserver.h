// A CUPS server of the test's own: cupsd, run as root entirely inside a temporary folder and
// listening on a Unix socket there, with printers that write each job as a PDF file into that
// folder (cups-filters' generic PDF printer, Letter unless told otherwise, on a file device).
// start() points the whole test process at it through CUPS_SERVER, as a shop's machine is pointed
// at its print server, and the command-line tools the test runs (lpadmin, cupsreject) too.
#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

struct CupsJob
{
    int id = 0;
    QString printer;
    QString title;
    bool completed = false;
};

class CupsServer
{
public:
    CupsServer();
    ~CupsServer();

    // False where no server can run here (not root, CUPS or its generic PDF driver missing, cupsd
    // not answering); why() says which.
    bool start();
    void stop();
    QString why() const { return m_why; }
    QString socket() const;

    // A printer whose jobs go to output(name), on the given default paper (a PPD page size name).
    bool addPrinter(const QString& name, const QString& paper = QStringLiteral("Letter"));
    bool removePrinter(const QString& name);
    bool setDefault(const QString& name);
    bool reject(const QString& name);
    bool accept(const QString& name);

    // Every job the server knows of, finished or not, oldest first.
    QList<CupsJob> jobs() const;
    // The job's attributes of these names as the server keeps them (numbers as text); a name the
    // job does not have is left out.
    QMap<QString, QString> jobAttributes(int id, const QStringList& names) const;
    // Waits until every job has finished; false after half a minute.
    bool waitForJobs() const;
    // The PDF of the printer's last job (without the driver's PJL header), empty if there is none.
    QByteArray output(const QString& name) const;
    QString outputPath(const QString& name) const;

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_why;
};

} // namespace testsupport
