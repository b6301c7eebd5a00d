/*
 * Holds the state every plug-in entry shares: the host's basic suite, the plug-in reference and
 * one lazily acquired holder per suite. PIUCall stores the first two at entry, each holder
 * acquires its suite through sSPBasic on first use, and PIUCall's destructor hands them all back.
 * Until the first PIUCall is made, sSPBasic is null and any suite use throws SuiteUnavailable.
 */
#include "PIUSuites.h"

SPBasicSuite* sSPBasic = nullptr;
SPPluginRef gPluginRef = nullptr;

PIUSuite<PSActionDescriptorProcs> sPSActionDescriptor(
    kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
PIUSuite<PSActionReferenceProcs> sPSActionReference(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion);
PIUSuite<PSActionListProcs> sPSActionList(kPSActionListSuite, kPSActionListSuiteVersion);
PIUSuite<PSActionControlProcs> sPSActionControl(kPSActionControlSuite, kPSActionControlSuiteVersion);
PIUSuite<PSBasicActionControlProcs> sPSBasicActionControl(
    kPSBasicActionControlSuite, kPSBasicActionControlSuiteVersion);
PIUSuite<PSDescriptorRegistryProcs> sPSRegistry(
    kPSDescriptorRegistrySuite, kPSDescriptorRegistrySuiteVersion);
PIUSuite<ASZStringSuite> sASZString(kASZStringSuite, kASZStringSuiteVersion);
PIUSuite<PSUIHooksSuite1> sPSUIHooks(kPSUIHooksSuite, kPSUIHooksSuiteVersion);
PIUSuite<PIHandleProcs> sPIHandle(kPIHandleSuite, kPIHandleSuiteVersion);
PIUSuite<PIPathProcs> sPIPath(kPIPathSuite, kPIPathSuiteVersion);
PIUSuite<PIPluginsProcs> sPIPlugins(kPIPluginsSuite, kPIPluginsSuiteVersion);
PIUSuite<PIProgressProcs> sPIProgress(kPIProgressSuite, kPIProgressSuiteVersion);

// Release does nothing for a suite that was never acquired. A new suite holder must be added to
// this list too, or it stays acquired and cached from one call to the next.
void PIUSuitesRelease()
{
    sPSActionDescriptor.Release();
    sPSActionReference.Release();
    sPSActionList.Release();
    sPSActionControl.Release();
    sPSBasicActionControl.Release();
    sPSRegistry.Release();
    sASZString.Release();
    sPSUIHooks.Release();
    sPIHandle.Release();
    sPIPath.Release();
    sPIPlugins.Release();
    sPIProgress.Release();
}

PIUCall::PIUCall(SPBasicSuite* basic, SPPluginRef plugin)
{
    sSPBasic = basic;
    gPluginRef = plugin;
}

PIUCall::~PIUCall()
{
    PIUSuitesRelease();
}
