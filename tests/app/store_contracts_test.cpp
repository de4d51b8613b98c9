// The settings and secret store contracts against the real per-user settings (in a folder of
// the test's own) and the desktop's Secret Service (a private keyring, with-keyring.sh), or a
// bus where no Secret Service answers.
#include <QSettings>
#include <QTemporaryDir>

#include "app/protected_login_store.h"
#include "app/qt_settings_store.h"
#include "contracts/secret_store_contract.h"
#include "contracts/settings_store_contract.h"

namespace brannoc::contracts {
namespace {

// Each store gets a settings folder of its own, gone with the store.
class FreshQtSettings : public app::QtSettingsStore {
  public:
    FreshQtSettings() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }

  private:
    QTemporaryDir folder_;
};

INSTANTIATE_TEST_SUITE_P(QtSettings, SettingsStoreContract, ::testing::Values([] {
                             return SettingsStoreFactory::result_type(
                                 std::make_unique<FreshQtSettings>());
                         }));

INSTANTIATE_TEST_SUITE_P(SecretService, SecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<app::ProtectedLoginStore>());
                         }));

INSTANTIATE_TEST_SUITE_P(NoSecretService, UnreachableSecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<app::ProtectedLoginStore>());
                         }));

}  // namespace
}  // namespace brannoc::contracts
