/*
 * Checks the tolerance of the real-number comparisons, the capture of reported errors and the
 * lookup of services by name. The registry is static, so its test clears it before and after use.
 */
#include "common/approx.h"
#include "common/error_log.h"
#include "common/service_registry.h"

#include "support/error_log_capture.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

TEST(Approx, ToleranceScalesAboveOne) {
    EXPECT_TRUE(is_zero_approx(0.000009));
    EXPECT_FALSE(is_zero_approx(0.00001));
    EXPECT_TRUE(is_equal_approx(50.0, 50.000009));
    EXPECT_FALSE(is_equal_approx(0.5, 0.50002));
    // Above 1 the tolerance is relative to the first value.
    EXPECT_TRUE(is_equal_approx(100000.0, 100000.9));
    // At 100000 the tolerance is 100000 * 0.00001 = 1, so a gap of 0.9 passes and 1.1 does not.
    EXPECT_FALSE(is_equal_approx(100000.0, 100001.1));
}

TEST(ErrorLog, CriticalMessagesAreCaptured) {
    ErrorLogCapture log;
    report_error(QStringLiteral("Thing.call requires x >= 0"));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Thing.call requires x >= 0")});
}

TEST(ServiceRegistry, LookupsMayBeNullAndForgetDestroyedServices) {
    ServiceRegistry::clear();
    EXPECT_EQ(ServiceRegistry::find("GameCalendar"), nullptr);
    {
        // The inner scope destroys the service while its name is still registered; the lookup must
        // then give null, not a dangling pointer.
        QObject service;
        ServiceRegistry::register_service("GameCalendar", &service);
        EXPECT_EQ(ServiceRegistry::find("GameCalendar"), &service);
    }
    EXPECT_EQ(ServiceRegistry::find("GameCalendar"), nullptr);
    ServiceRegistry::clear();
}

}  // namespace
