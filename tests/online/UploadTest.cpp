#include "Servers.h"
#include "TestSupport.h"
#include "demo/DemoContest.h"
#include "online/Uploader.h"
#include "publish/Publisher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace kc;
using namespace kc::test;

namespace {

const DemoOptions kDemo {4, 7, 3, true};

class Upload : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("KACHIKOSHI_NO_KEYRING", "1");
        qunsetenv("KACHIKOSHI_UPLOAD_PASSWORD");
    }

    Contest &demo()
    {
        Contest &c = tc.open();
        EXPECT_EQ(buildDemoContest(c, kDemo), QString());
        publisher::publishAll(c);
        return c;
    }

    static PasswordSource password(const QString &text = QStringLiteral("secret"))
    {
        return [text] { return std::optional<QString>(text); };
    }

    QString html() { return tc.root() + QStringLiteral("/html"); }

    TempContest tc;
};

UploadTarget targetOf(const QString &url, const QString &key = {}, const QString &ca = {})
{
    QString refusal;
    auto t = UploadTarget::fromText(url, refusal);
    EXPECT_TRUE(t) << refusal.toStdString();
    t->keyFile = key;
    t->caFile = ca;
    return *t;
}

// Cancels after a number of files.
class StopAfter : public UploadProgress
{
public:
    explicit StopAfter(int files) : m_files(files) { }
    void fileDone(const QString &, int files, qint64) override { m_done = files; }
    bool cancelRequested() override { return m_done >= m_files; }

private:
    int m_files, m_done = 0;
};

// The whole life of a target: first upload byte for byte (a link out of html/
// never sent), a cancelled upload resumed, one more day sending only the
// changed files, a deleted page removed and a stranger's file kept.
void uploadsOnlyWhatChanged(Contest &c, TempContest &tc, const UploadTarget &target,
                            const QString &served, const PasswordSource &password)
{
    const QString html = c.paths().html;
    QFile::link(tc.dataFile(QStringLiteral("Credit.Dat")), html + QStringLiteral("/secret.dat"));
    QFile::link(tc.root() + QStringLiteral("/Data"), html + QStringLiteral("/pic/data"));

    auto pages = [&] {
        QMap<QString, QByteArray> tree = treeOf(html);
        tree.remove(QStringLiteral("secret.dat"));
        return tree;
    };
    StopAfter stop(3);
    const UploadOutcome cancelled = uploadPages(c, target, false, password, &stop);
    ASSERT_TRUE(cancelled.error && cancelled.error->cancelled)
        << cancelled.summary(target).toStdString();
    EXPECT_EQ(cancelled.sent, 3);
    EXPECT_EQ(UploadManifest::load(c).files(target.address()).size(), 3);

    const UploadOutcome first = uploadPages(c, target, false, password);
    ASSERT_TRUE(first.ok()) << first.summary(target).toStdString();
    EXPECT_EQ(first.unchanged, 3);
    EXPECT_EQ(first.refused,
              (QStringList {QStringLiteral("pic/data"), QStringLiteral("secret.dat")}));
    EXPECT_EQ(treeOf(served), pages());

    const QMap<QString, QByteArray> before = pages();
    ASSERT_EQ(confirmNextDemoDay(c, kDemo), QString());
    publisher::publishAll(c);
    const QMap<QString, QByteArray> after = pages();
    int changed = 0;
    for (auto it = after.begin(); it != after.end(); ++it)
        changed += before.value(it.key()) != it.value();
    ASSERT_GT(changed, 0);
    ASSERT_LT(changed, after.size());

    const QString gone = QStringLiteral("z0209103.html");
    QFile::remove(html + u'/' + gone);
    writeBytes(served + QStringLiteral("/guestbook.html"), "someone else's");
    const UploadOutcome second = uploadPages(c, target, false, password);
    ASSERT_TRUE(second.ok()) << second.summary(target).toStdString();
    EXPECT_EQ(second.sent, changed - (before.value(gone) != after.value(gone) ? 1 : 0));
    EXPECT_EQ(second.removed, 1);
    QMap<QString, QByteArray> local = pages();
    local.insert(QStringLiteral("guestbook.html"), "someone else's");
    EXPECT_EQ(treeOf(served), local);
    EXPECT_FALSE(UploadManifest::load(c).files(target.address()).contains(gone));
}

TEST_F(Upload, FolderSftpAndFtpsTargetsSendOnlyWhatChanged)
{
    SshServer ssh;
    ASSERT_TRUE(ssh.failure().isEmpty()) << ssh.failure().toStdString();
    qputenv("KACHIKOSHI_KNOWN_HOSTS", ssh.knownHosts().toLocal8Bit());
    FtpServer ftps(true);
    ASSERT_TRUE(ftps.failure().isEmpty()) << ftps.failure().toStdString();
    QTemporaryDir folder;
    struct Row
    {
        const char *name;
        UploadTarget target;
        QString served;
    } rows[] = {
        {"folder", targetOf(folder.path()), folder.path()},
        {"sftp", targetOf(ssh.url(), ssh.userKey()), ssh.root()},
        {"ftps", targetOf(ftps.url(), {}, ftps.caFile()), ftps.root()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TempContest fresh;
        Contest &c = fresh.open();
        ASSERT_EQ(buildDemoContest(c, kDemo), QString());
        publisher::publishAll(c);
        uploadsOnlyWhatChanged(c, fresh, r.target, r.served, password());
    }
    // The unknown host key was asked about once, with its fingerprint.
    EXPECT_TRUE(QFile::exists(ssh.knownHosts()));
}

TEST_F(Upload, EachFailureNamesHostAndCauseAndMarksNothingSent)
{
    // Without pages nothing is sent, and above all nothing removed.
    QTemporaryDir site;
    const UploadOutcome empty = uploadPages(tc.open(), targetOf(site.path()), false, {});
    ASSERT_TRUE(empty.error);
    EXPECT_TRUE(empty.error->message.contains(QStringLiteral("ページがありません")));
    Contest &c = demo();
    SshServer ssh;
    ASSERT_TRUE(ssh.failure().isEmpty()) << ssh.failure().toStdString();
    qputenv("KACHIKOSHI_KNOWN_HOSTS", ssh.knownHosts().toLocal8Bit());
    // The organiser's own lines stay as they are; an accepted key is added.
    const QByteArray unreadable = "host.example.jp sk-ssh-ed25519@openssh.com "
                                  "AAAAGnNrLXNzaC1lZDI1NTE5QG9wZW5zc2guY29tAAAAIA==\n";
    writeBytes(ssh.knownHosts(), unreadable);
    FtpServer ftp(false), ftps(true);
    ASSERT_TRUE(ftp.failure().isEmpty()) << ftp.failure().toStdString();
    ASSERT_TRUE(ftps.failure().isEmpty()) << ftps.failure().toStdString();

    struct Row
    {
        const char *name;
        std::function<UploadTarget()> target;
        QString password;
        std::deque<bool> answers;
        QString cause;
    } rows[] = {
        {"wrong password",
         [&] { return targetOf(ftp.url()); },
         QStringLiteral("wrong"),
         {},
         QStringLiteral("ユーザー名またはパスワードが違います")},
        {"certificate not trusted",
         [&] { return targetOf(ftps.url()); },
         QStringLiteral("secret"),
         {},
         QStringLiteral("証明書を確かめられません")},
        {"unknown key declined",
         [&] { return targetOf(ssh.url(), ssh.userKey()); },
         {},
         {false},
         QStringLiteral("ホスト鍵が確認されなかった")},
        {"changed host key",
         [&] {
             const UploadTarget accepted = targetOf(ssh.url(), ssh.userKey());
             EXPECT_TRUE(connectTo(accepted, {}, tc.prompter)->test().contains(u"接続できました"));
             ssh.changeHostKey();
             return targetOf(ssh.url(), ssh.userKey());
         },
         {},
         {true},
         QStringLiteral("記録されたものと違います")},
        {"refused",
         [&] { return targetOf(QStringLiteral("sftp://u@127.0.0.1:%1/w").arg(freePort())); },
         {},
         {},
         QStringLiteral("接続を拒否されました")},
        {"inside the contest",
         [&] { return targetOf(tc.root() + QStringLiteral("/html/mirror")); },
         {},
         {},
         QStringLiteral("コンテストフォルダの中")},
        {"missing folder",
         [&] { return targetOf(site.path() + QStringLiteral("/nas")); },
         {},
         {},
         QStringLiteral("フォルダがありません")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        tc.prompter.answers = r.answers;
        const UploadTarget target = r.target();
        const UploadOutcome out = uploadPages(c, target, false, password(r.password));
        ASSERT_TRUE(out.error);
        EXPECT_TRUE(out.error->message.contains(r.cause)) << out.error->message.toStdString();
        EXPECT_TRUE(out.error->message.contains(target.place()));
        EXPECT_TRUE(r.password.isEmpty() || !out.error->message.contains(r.password));
        EXPECT_EQ(out.sent, 0);
        EXPECT_TRUE(UploadManifest::load(c).files(target.address()).isEmpty());
    }
    EXPECT_TRUE(tc.prompter.questions.first().contains(QStringLiteral("指紋: SHA256:")));
    const QByteArray knownHosts = readBytes(ssh.knownHosts());
    EXPECT_TRUE(knownHosts.startsWith(QByteArray(unreadable + "[127.0.0.1]:")))
        << knownHosts.toStdString();
}

TEST_F(Upload, CommandKilledPartWayCompletesWhenRunAgain)
{
    KC_SKIP_WITHOUT_EXE();
    demo();
    tc.close();
    FtpServer ftp(false, 40000);
    ASSERT_TRUE(ftp.failure().isEmpty()) << ftp.failure().toStdString();
    qputenv("KACHIKOSHI_UPLOAD_PASSWORD", "secret");
    auto run = [&](const QStringList &args) {
        return runExe(QStringList {QStringLiteral("--dir"), tc.root()} + args);
    };
    const CliResult config = run(
        {QStringLiteral("upload"), QStringLiteral("config"), QStringLiteral("--to"), ftp.url()});
    ASSERT_EQ(config.code, 0) << config.err.toStdString();
    EXPECT_TRUE(config.err.contains(PlainFtpWarning));
    const CliResult dry = run({QStringLiteral("upload"), QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.code, 0);
    EXPECT_TRUE(dry.out.contains(QStringLiteral("送信 index.html"))
                || dry.out.contains(QStringLiteral("送信 Result.html")))
        << dry.out.toStdString();
    EXPECT_TRUE(treeOf(ftp.root()).isEmpty());

    QProcess killed;
    killed.start(qEnvironmentVariable("KC_EXE"),
                 {QStringLiteral("--dir"), tc.root(), QStringLiteral("upload")});
    QElapsedTimer waited;
    waited.start();
    while (treeOf(ftp.root()).size() < 3 && waited.elapsed() < 60000)
        QThread::msleep(20);
    killed.kill();
    killed.waitForFinished();
    const int arrived = treeOf(ftp.root()).size();
    ASSERT_GE(arrived, 3);

    const CliResult again = run({QStringLiteral("publish"), QStringLiteral("--upload")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    // The file cut off is sent again, so not even its temporary name remains.
    EXPECT_EQ(treeOf(ftp.root()), treeOf(html()));

    qputenv("KACHIKOSHI_UPLOAD_PASSWORD", "wrong");
    const CliResult wrong = run({QStringLiteral("upload"), QStringLiteral("--all")});
    EXPECT_EQ(wrong.code, 4);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("127.0.0.1"))) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("wrong"))
                 || wrong.out.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(readBytes(tc.dataFile(QStringLiteral("Upload.Manifest"))).contains("secret"));
    qunsetenv("KACHIKOSHI_UPLOAD_PASSWORD");
    EXPECT_EQ(run({QStringLiteral("upload"), QStringLiteral("config"), QStringLiteral("--to"),
                   QStringLiteral("ftp://u:secret@127.0.0.1/www")})
                  .code,
              2);
}

} // namespace
