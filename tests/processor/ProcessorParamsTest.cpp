// Parameter curves: the value read off each kind of curve, the recorded form and the
// filter's event descriptor.
#include "AuxiliaryPlugins.h"
#include "ProcessorDefs.h"
#include "ProcessorFunc.h"

namespace {

using namespace aux_test;
using namespace Norvane;
using platform::ActionDescriptor;
using platform::FromHandle;

// Tests the processor's parameter objects: how each curve kind turns an x into a value, how
// parameters are looked up, and how a function or one parameter turns into a descriptor and back.
// Each test builds a func from a named definition with the Resolution domain, fills curves through
// SetPoints, then reads values or descriptors. SetPoints casts the param to curveParam<Y> and
// hands each x and y to AddGrowingByFive on the parallel xs and ys vectors, in the order given.
// The reference dynamic_cast throws std::bad_cast when Y is not the parameter's curve type, so
// each call must pass the type its definition uses.
template <typename Y> void SetPoints(param* parameter, const std::vector<std::pair<double, Y>>& points)
{
    auto& curve = dynamic_cast<curveParam<Y>&>(*parameter);
    for (const auto& [x, y] : points) {
        AddGrowingByFive(curve.xs, x);
        AddGrowingByFive(curve.ys, y);
    }
}

// Fixture whose Function builds a func for a named definition, bound to the Resolution domain with
// both flags false.
class ProcessorParamsTest : public AuxiliaryPluginsTest {
protected:
    // InitFuncs runs in each fixture before any test looks up a function or domain definition by
    // name.
    ProcessorParamsTest() { InitFuncs(); }

    std::unique_ptr<func> Function(const char* name)
    {
        return std::make_unique<func>(GetFuncDef(name), GetDomainDef("Resolution"), false, false);
    }
};

// With no points the value is 0. With (10, 1) and (20, 3) the value is linear between the points,
// so x = 12.5 gives 1 + 2.5 x 2 / 10 = 1.5 and x = 15 gives 2. Below 10 it stays at 1, above 20 at
// 3, and each end x returns its own y exactly.
TEST_F(ProcessorParamsTest, UnitFloatCurvesInterpolateAndStayLevelBeyondTheirEnds)
{
    auto blur = Function("Gaussian Blur");
    auto& radius = dynamic_cast<paramUnitFloat&>(*blur->GetParam("Radius"));
    EXPECT_EQ(radius.ComputeValue(5), 0.0) << "no points";
    SetPoints<double>(&radius, {{10, 1.0}, {20, 3.0}});
    const std::pair<double, double> cases[]
        = {{15, 2.0}, {5, 1.0}, {25, 3.0}, {20, 3.0}, {10, 1.0}, {12.5, 1.5}};
    for (const auto& [x, y] : cases)
        EXPECT_DOUBLE_EQ(radius.ComputeValue(x), y) << "x = " << x;
}

TEST_F(ProcessorParamsTest, IntegerCurvesRoundInterpolatedValuesOnly)
{
    auto unsharp = Function("Unsharp Mask");
    param* threshold = unsharp->GetParam("Threshold");
    SetPoints<int32_t>(threshold, {{0, 0}, {10, 5}});
    auto& rising = dynamic_cast<paramInteger&>(*threshold);
    // 1.5 + 0.5 truncates to 2; 0.5 + 0.5 gives 1.
    const std::pair<double, int32_t> cases[] = {{3, 2}, {1, 1}, {0, 0}, {10, 5}, {-4, 0}, {40, 5}};
    for (const auto& [x, y] : cases)
        EXPECT_EQ(rising.ComputeValue(x), y) << "x = " << x;

    // A second function gives a Threshold curve with no earlier points. For (0, -3)..(10, 5) at x
    // = 1 the line gives -3 + 0.8 = -2.2, and -2.2 + 0.5 = -1.7 truncates toward zero to -1, not
    // down to -2.
    auto other = Function("Unsharp Mask");
    SetPoints<int32_t>(other->GetParam("Threshold"), {{0, -3}, {10, 5}});
    auto& negative = dynamic_cast<paramInteger&>(*other->GetParam("Threshold"));
    EXPECT_EQ(negative.ComputeValue(-1), -3) << "an end value is not rounded";
    EXPECT_EQ(negative.ComputeValue(1), -1) << "-2.2 + 0.5 = -1.7 truncates toward zero";
}

// Enumerated values are not interpolated: x takes the y of the nearer point. Between 0 and 10, x =
// 5 is a tie and still gives the first point while x = 6 gives the second. Outside the range the
// nearer end wins, and with no points the value is 0.
TEST_F(ProcessorParamsTest, EnumeratedCurvesTakeTheNearestPoint)
{
    auto fade = Function("Fade");
    auto& mode = dynamic_cast<paramEnum&>(*fade->GetParam("Mode"));
    EXPECT_EQ(mode.ComputeValue(3), 0u) << "no points";
    SetPoints<uint32_t>(&mode, {{0, C("Nrml")}, {10, C("Mltp")}});
    const std::pair<double, uint32_t> cases[]
        = {{5, C("Nrml")}, {6, C("Mltp")}, {-50, C("Nrml")}, {99, C("Mltp")}};
    for (const auto& [x, y] : cases)
        EXPECT_EQ(mode.ComputeValue(x), y) << "x = " << x;
}

// Name lookup is case sensitive. Indexes start at 0 with Radius at 1, and both 3 and -1 return
// null. GetX past the last point returns 0 instead of failing.
TEST_F(ProcessorParamsTest, ParametersAreFoundByExactNameAndByIndex)
{
    auto unsharp = Function("Unsharp Mask");
    EXPECT_EQ(unsharp->GetParam("Radius"), unsharp->GetParam(1));
    EXPECT_STREQ(unsharp->GetParam(1)->def->name, "Radius");
    EXPECT_EQ(unsharp->GetParam("radius"), nullptr);
    EXPECT_EQ(unsharp->GetParam(3), nullptr);
    EXPECT_EQ(unsharp->GetParam(-1), nullptr);
    EXPECT_EQ(unsharp->GetParam(0)->GetParamCount(), 1);
    EXPECT_EQ(unsharp->GetParam(0)->GetX(0), 0.0) << "no point yet";
}

// CreatePlayDescriptor evaluates each parameter at the given x and stores the result under the
// filter's key in the form of that parameter's kind: unit floats keep their unit, enumerations
// their type. Opacity (100, 40)..(300, 80) at x = 200 gives 60. Mode has one point, so every x
// gives it. The descriptor holds exactly these two entries.
TEST_F(ProcessorParamsTest, ThePlayDescriptorHoldsEachValueInItsKindsForm)
{
    auto fade = Function("Fade");
    SetPoints<double>(fade->GetParam("Opacity"), {{100, 40.0}, {300, 80.0}});
    SetPoints<uint32_t>(fade->GetParam("Mode"), {{0, C("Scrn")}});
    PIUDescriptor play = fade->CreatePlayDescriptor(200);
    const ActionDescriptor& d = *FromHandle(play.get());
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.Get<platform::UnitFloat>(C("Opct"))->unit, C("#Prc"));
    EXPECT_DOUBLE_EQ(d.Get<platform::UnitFloat>(C("Opct"))->value, 60.0);
    EXPECT_EQ(d.Get<platform::Enumerated>(C("Md  "))->type, C("BlnM"));
    EXPECT_EQ(d.Get<platform::Enumerated>(C("Md  "))->value, C("Scrn"));

    // Parameters without points contribute 0: here the radius.
    auto unsharp = Function("Unsharp Mask");
    SetPoints<double>(unsharp->GetParam("Amount"), {{0, 150.0}});
    SetPoints<int32_t>(unsharp->GetParam("Threshold"), {{0, 4}});
    // At x = 72 the single-point curves give their own values, 150 and 4. Threshold is stored as a
    // plain int32, not a unit float, and the pointless radius is still written in pixels.
    PIUDescriptor unsharpPlay = unsharp->CreatePlayDescriptor(72);
    const ActionDescriptor& u = *FromHandle(unsharpPlay.get());
    EXPECT_DOUBLE_EQ(u.Get<platform::UnitFloat>(C("Amnt"))->value, 150.0);
    EXPECT_EQ(u.Get<platform::UnitFloat>(C("Rds "))->unit, C("#Pxl"));
    EXPECT_EQ(u.Get<platform::UnitFloat>(C("Rds "))->value, 0.0);
    EXPECT_EQ(*u.Get<int32_t>(C("Thsh")), 4);
}

// A single parameter's descriptor holds its name and a list of point objects under the curve key.
// Each point holds x as a plain double and y in the parameter's value form: unit float in pixels
// for Radius, int32 for Threshold.
TEST_F(ProcessorParamsTest, TheRecordedFormNamesTheParameterAndListsItsPoints)
{
    auto unsharp = Function("Unsharp Mask");
    SetPoints<double>(unsharp->GetParam("Radius"), {{72, 1.0}, {300, 3.0}});
    SetPoints<int32_t>(unsharp->GetParam("Threshold"), {{0, 2}});
    PIUDescriptor radius = unsharp->GetParam("Radius")->CreateDescriptor();
    const ActionDescriptor& r = *FromHandle(radius.get());
    EXPECT_EQ(*r.Get<std::string>(C("Nm  ")), "Radius");
    const auto& points = (*r.Get<platform::Boxed<platform::ActionList>>(C("Crv ")))->values;
    ASSERT_EQ(points.size(), 2u);
    const auto& second = std::get<platform::ObjectValue>(points[1]);
    EXPECT_EQ(second.classID, C("Pnt "));
    EXPECT_EQ(*second.descriptor->Get<double>(C("Hrzn")), 300.0);
    EXPECT_EQ(second.descriptor->Get<platform::UnitFloat>(C("Vrtc"))->unit, C("#Pxl"));
    EXPECT_EQ(second.descriptor->Get<platform::UnitFloat>(C("Vrtc"))->value, 3.0);

    PIUDescriptor threshold = unsharp->GetParam("Threshold")->CreateDescriptor();
    const auto& thresholdPoints
        = (*FromHandle(threshold.get())->Get<platform::Boxed<platform::ActionList>>(C("Crv ")))->values;
    EXPECT_EQ(*std::get<platform::ObjectValue>(thresholdPoints[0]).descriptor->Get<int32_t>(C("Vrtc")), 2);

    // Reading appends after the points already held.
    auto copy = Function("Unsharp Mask");
    SetPoints<double>(copy->GetParam("Radius"), {{10, 0.5}});
    // The Radius descriptor built above is read into a parameter that already has (10, 0.5). The
    // result holds three points in that order, and GetX(3), one past the end, gives 0.
    copy->GetParam("Radius")->ParseDescriptor(radius);
    auto& read = dynamic_cast<paramUnitFloat&>(*copy->GetParam("Radius"));
    ASSERT_EQ(read.GetPointCount(), 3);
    const double xs[] = {10, 72, 300};
    const double ys[] = {0.5, 1.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetX(i), xs[i]);
        EXPECT_EQ(read.ys[i], ys[i]);
    }
    EXPECT_EQ(read.GetX(3), 0.0);
}

// Only a point with a double horizontal and a vertical in the parameter's own unit-float form is
// read. The point with no vertical and the one with an int32 vertical are dropped, leaving one
// point at x = 50.
TEST_F(ProcessorParamsTest, PointsWithoutBothCoordinatesAreSkipped)
{
    platform::ActionDescriptor complete;
    complete.Put(C("Hrzn"), 50.0);
    complete.Put(C("Vrtc"), platform::UnitFloat {C("#Pxl"), 2.0});
    platform::ActionDescriptor noValue;
    noValue.Put(C("Hrzn"), 60.0);
    platform::ActionDescriptor wrongType;
    wrongType.Put(C("Hrzn"), 70.0);
    wrongType.Put(C("Vrtc"), int32_t {3});
    platform::ActionList points;
    for (const auto* point : {&complete, &noValue, &wrongType})
        points.values.emplace_back(platform::ObjectValue {C("Pnt "), *point});
    platform::ActionDescriptor recorded;
    recorded.Put(C("Nm  "), std::string("Radius"));
    recorded.Put(C("Crv "), platform::Boxed<platform::ActionList>(points));

    auto blur = Function("Gaussian Blur");
    // ToHandle wraps the descriptor on the stack for the length of this call only.
    blur->GetParam(0)->ParseDescriptor(platform::ToHandle(&recorded));
    ASSERT_EQ(blur->GetParam(0)->GetPointCount(), 1);
    EXPECT_EQ(blur->GetParam(0)->GetX(0), 50.0);
}

} // namespace
