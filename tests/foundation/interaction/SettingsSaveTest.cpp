// The settings reach the disk where losing them matters, and a write that
// fails there is told to the user.
#include "interaction/SettingsSave.h"
#include "interaction/BaseDialog.h"
#include "reporting/ErrorQueue.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with one stored property. The object name "Flag" and the property "checked" make up the
// key Flag_Checked that the test looks for in the file.
class TFlagDialog : public TBaseBBDialog
{
public:
    TFlagDialog()
    {
        setObjectName(QStringLiteral("FlagDialog"));
        flag = new QCheckBox(QStringLiteral("&Flag"), ClientArea());
        flag->setObjectName(QStringLiteral("Flag"));
        (new QVBoxLayout(ClientArea()))->addWidget(flag);
        FormStorage().AddProperty(flag, "checked");
        initialize();
    }

    QCheckBox *flag;
};

// A store whose file can be written, or one whose folder is a regular file
// (a failure that does not depend on permissions: the tests run as root).
class SettingsSaveTest : public ::testing::TestWithParam<bool>
{
protected:
    bool writable() const { return GetParam(); }
    QString settingsPath() const
    {
        return writable() ? folder.filePath(QStringLiteral("Vexlor.conf"))
                          : folder.writeFile(QStringLiteral("blocker"), "x") + QStringLiteral("/Vexlor.conf");
    }
    QString failureText() const { return QStringLiteral("Cannot write the settings file %1").arg(settings->filePath()); }
    QStringList errorsShown()
    {
        QStringList texts;
        // Only errors are collected, so messages of another type do not disturb the comparisons.
        for (const TMessageRequest &m : host.ui().messages())
            if (m.type == TMsgDlgType::mtError)
                texts << m.text;
        return texts;
    }

    // Must stay before settings, whose initializer calls settingsPath() and so uses the folder;
    // members are initialized in the order of declaration.
    TTempFolder folder;
    std::unique_ptr<TScopedAppSettings> settings = std::make_unique<TScopedAppSettings>(settingsPath());
    TScriptedHost host;
};

TEST_P(SettingsSaveTest, DialogClosedWithOkWritesItsChoicesAndTellsAFailure)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        host.ui().clearMessages();
        TFlagDialog dialog;
        // exec() blocks, so the click is queued first and runs once the dialog's event loop has
        // started.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.flag->setChecked(true);
            (ok ? dialog.OKBtn() : dialog.CancelBtn())->click();
        });
        dialog.exec();
        // Cancel saves nothing and so has no failure to tell, even with the store that cannot be
        // written. Of the four combinations only OK with that store gives a message.
        const bool failureTold = ok && !writable();
        EXPECT_EQ(errorsShown(), failureTold ? QStringList{failureText()} : QStringList());
        if (ok && writable()) {
            EXPECT_TRUE(TTempFolder::readFile(settings->filePath()).contains("Flag_Checked=1\n"));
        }
    }
}

TEST_P(SettingsSaveTest, UnexpectedErrorWritesTheSettingsBeforeItIsQueued)
{
    ErrorQueue().SetFramePing([](int w) { return w; });
    // Leaves an unsaved value in the store, so finding it in the file afterwards shows that the
    // exception handler did the saving.
    settings->store().WriteString(QStringLiteral("Vexlor"), QStringLiteral("LastFolder"), QStringLiteral("/data"));
    EXPECT_TRUE(HandleAppException(std::make_exception_ptr(EMathError(QStringLiteral("Division by zero")))));
    EXPECT_EQ(ErrorQueue().Count(), 1);
    if (writable()) {
        EXPECT_TRUE(TTempFolder::readFile(settings->filePath()).contains("LastFolder=/data\n"));
    }
    // The division error goes to the queue and not to a message. With the unwritable store the one
    // error shown is about the settings file, and the exception is still queued.
    EXPECT_EQ(errorsShown(), writable() ? QStringList() : QStringList{failureText()});
    // The queue is shared beyond this test, so it is emptied and its ping function removed before
    // the next one runs.
    ErrorQueue().Clear();
    ErrorQueue().SetFramePing({});
    QCoreApplication::processEvents();
}

TEST_P(SettingsSaveTest, SaveAppSettingsWritesOrTellsWhyNot)
{
    settings->store().WriteInteger(QStringLiteral("Vexlor"), QStringLiteral("FirstRun"), 0);
    EXPECT_EQ(SaveAppSettings(), writable());
    EXPECT_EQ(errorsShown(), writable() ? QStringList() : QStringList{failureText()});
    // Without a store there is nothing to write.
    std::unique_ptr<TDRVIniFile> store = SetAppSettings(nullptr);
    EXPECT_TRUE(SaveAppSettings());
    // SetAppSettings handed ownership to the local pointer, which would destroy the store at the
    // end of the test if it were not given back.
    SetAppSettings(std::move(store));
}

// The empty first argument leaves out the name prefix, so the generated names end in /WritableFile
// or /FolderIsAFile.
INSTANTIATE_TEST_SUITE_P(, SettingsSaveTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &p) {
                             return p.param ? "WritableFile" : "FolderIsAFile";
                         });

} // namespace
