/*
 * Checks how calls by name or id reach C++ member functions through a dispatch map, with arguments
 * as VARIANTs or as plain doubles, and how such objects are registered, created and described. The
 * map tests call NumberObject and LimitedObject directly, while the fixture tests go through
 * TestObject's IDispatch methods, which pass the map and the type description on to the shared
 * invoke functions. Namespace-wide state ties the later tests together: a count of live objects,
 * one class factory and one type library description. Creating by class id and loading the type
 * library work only between registering and unregistering, so those tests check both sides of each
 * step.
 */
#include "platform/ole/dispatch.h"

#include <gtest/gtest.h>

#include <new>

#include <string>
#include <vector>

#include "platform/ole/factory.h"
#include "platform/ole/olereg.h"
#include "platform/ole/registry.h"
#include "platform/ole/typeinfo.h"
#include "temp_registry.h"

namespace {

using namespace win;

constexpr CLSID kTestClsid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
// The class, interface and library ids differ only in their last byte, so a lookup that compared
// less than the whole GUID would mix them up.
constexpr IID kTestIid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
constexpr GUID kTestLibid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 10}};
const char* const kTestProgID = "VELMORA.TestObject.1";

// Ids, names and types here must agree with TestObject::Map(). The parameter names exist only in
// this table: error texts such as "argument 2 (count)" take the name from it, as the map is built
// from signatures, which carry none.
const TypeLibDesc kTestLib = {
    "TESTLib",
    kTestLibid,
    1,
    0,
    "Test library",
    "test.hlp",
    {{"_DTest",
      kTestIid,
      "Test interface",
      TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE,
      {{1, "join", VT_BSTR, {{"text", VT_BSTR}, {"count", VT_I4}, {"scale", VT_R8}}},
       {2, "twice", VT_R8, {{"v", VT_R8}}}}}},
    {}};

// Tests compare this with a value taken earlier, not with zero, because the fixture keeps a
// TestObject of its own alive.
int g_liveObjects = 0;

// A dispatch object with two methods, made by a class factory.
class TestObject : public CCmdTarget, public IDispatch {
  public:
    // The constructor and destructor keep the count and the application lock in step, so
    // AfxDllCanUnloadNow answers S_FALSE for as long as one of these objects lives.
    TestObject() {
        ++g_liveObjects;
        AfxOleLockApp();
    }
    ~TestObject() override {
        --g_liveObjects;
        AfxOleUnlockApp();
    }
    // std::to_string writes six decimals, so ("ab", 2, 3.0) gives "abab:3.000000". A count of zero
    // or less leaves nothing before the colon.
    std::string join(const char* text, int count, double scale) {
        std::string out;
        for (int i = 0; i < count; ++i) out += text;
        return out + ":" + std::to_string(scale);
    }
    double twice(double v) { return 2 * v; }

    // Built at the first call and then shared. The first test reads map[0] and map[1], so the
    // order of the entries matters as well as their ids.
    static const DispatchMap& Map() {
        static const DispatchMap map = {DispFunction(1, "join", &TestObject::join),
                                        DispFunction(2, "twice", &TestObject::twice)};
        return map;
    }

    // The three accepted ids get the same IDispatch pointer. The cast matters because the caller
    // receives an untyped address, and that of the IDispatch base may differ from that of the
    // whole object. The added reference belongs to the caller; a refusal sets the pointer to null.
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kTestIid) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The new count is kept in a local because refs_ no longer exists once the object has
        // deleted itself.
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = kTestLib.FindInterface(kTestIid);
        return S_OK;
    }
    HRESULT GetIDsOfNames(const char* name, DISPID* id) override {
        return DispatchIdOfName(Map(), name, id);
    }
    HRESULT Invoke(DISPID id, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override {
        // The interface description goes along with the map so that an error can name the
        // parameter at fault. Calls in the tests that pass null here get texts with the argument's
        // number alone.
        return InvokeDispatchMap(Map(), this, id, params, result, excep, argErr,
                                 kTestLib.FindInterface(kTestIid));
    }

  private:
    // Starts at one: whoever creates the object owns that first reference and gives it up with a
    // single Release, without an AddRef before.
    ULONG refs_ = 1;
};

// No test names this object. UpdateRegistryAll runs its second function, and CoCreateInstance and
// AfxDllGetClassObject find it by its class id.
COleObjectFactory g_testFactory(
    kTestClsid, kTestProgID,
    [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new TestObject)); },
    [](BOOL registering) {
        // One function serves both directions: UpdateRegistryAll(TRUE) ends in the registration
        // below, UpdateRegistryAll(FALSE) in this removal.
        if (!registering) return AfxOleUnregisterClass(kTestClsid, kTestProgID);
        return AfxOleRegisterControlClass(nullptr, kTestClsid, kTestProgID, "Test Object", 1,
                                          afxRegDefault, 0x20191, kTestLibid, 1, 0);
    });

TEST(DispatchMap, DescribesTypesFromTheMemberSignatures) {
    const DispatchMap& map = TestObject::Map();
    // The types are deduced from the C++ signature: std::string and const char* become VT_BSTR,
    // int becomes VT_I4 and double VT_R8.
    EXPECT_EQ(map[0].result, VT_BSTR);
    EXPECT_EQ(map[0].params, (std::vector<VARTYPE>{VT_BSTR, VT_I4, VT_R8}));
    EXPECT_EQ(map[1].result, VT_R8);
    DISPID id = 0;
    // Names match without regard to case, and a null name counts as unknown.
    EXPECT_EQ(DispatchIdOfName(map, "JOIN", &id), S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(DispatchIdOfName(map, "nosuch", &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(DispatchIdOfName(map, nullptr, &id), DISP_E_UNKNOWNNAME);
}

// Methods of numbers only, and one that is not, for the calls without VARIANTs.
class NumberObject : public CCmdTarget {
  public:
    int sum(int a, long b) { return a + static_cast<int>(b); }
    double scale(int count, double by) { return count * by; }
    // The text parameter is what keeps this method out of the calls by plain numbers.
    int length(const char* text) { return static_cast<int>(std::string(text).size()); }

    static const DispatchMap& Map() {
        static const DispatchMap map = {DispFunction(1, "sum", &NumberObject::sum),
                                        DispFunction(2, "scale", &NumberObject::scale),
                                        DispFunction(3, "length", &NumberObject::length)};
        return map;
    }
};

TEST(DispatchMap, MethodsOfNumbersAnswerWithoutVariantsAsByVariants) {
    NumberObject object;
    const DispatchMap& map = NumberObject::Map();
    // Both lists hold the same arguments in the same order, once for each way of calling.
    struct Case {
        DISPID id;
        std::vector<double> numbers;
        std::vector<VARIANT> variants;
    };
    const Case cases[] = {
        {1, {2, -7}, {VARIANT::FromI4(2), VARIANT::FromI4(-7)}},
        {1, {2147483647, -1}, {VARIANT::FromI4(2147483647), VARIANT::FromI4(-1)}},
        {2, {3, 0.25}, {VARIANT::FromI4(3), VARIANT::FromR8(0.25)}},
        {2, {-4, 12}, {VARIANT::FromI4(-4), VARIANT::FromI4(12)}},
    };
    // Each case runs both ways, and type and value must agree. The second sum works at the edge of
    // 32 bits, 2147483647 - 1 = 2147483646, which a double holds exactly. The last case hands an
    // integer to a double parameter, -4 * 12 = -48.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DispatchMapHasNumberCall(map, c.id), S_OK);
        VARIANT byVariants;
        DISPPARAMS params{c.variants.data(), static_cast<UINT>(c.variants.size())};
        ASSERT_EQ(InvokeDispatchMap(map, &object, c.id, &params, &byVariants, nullptr, nullptr),
                  S_OK);
        double value = 0;
        VARTYPE type = VT_EMPTY;
        ASSERT_EQ(InvokeDispatchMapNumbers(map, &object, c.id, c.numbers.data(),
                                           static_cast<UINT>(c.numbers.size()), &value, &type),
                  S_OK);
        EXPECT_EQ(type, byVariants.vt);
        // The number call returns a double whatever the method's type, so the reported type picks
        // the VARIANT field to compare it with.
        EXPECT_EQ(value, type == VT_I4 ? byVariants.lVal : byVariants.dblVal);
    }
    // A method with a text, an unknown id and a wrong count are not served:
    // the caller takes the way of VARIANTs, which reports them.
    const double two[2] = {1, 2};
    // A marker: the last check of this test shows that none of the refused calls wrote to it.
    double value = -5;
    EXPECT_EQ(DispatchMapHasNumberCall(map, 3), DISP_E_MEMBERNOTFOUND);
    // One argument is the right count for this method, so the refusal comes from its text
    // parameter and not from the count.
    EXPECT_EQ(InvokeDispatchMapNumbers(map, &object, 3, two, 1, &value, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispatchMapHasNumberCall(map, 9), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(InvokeDispatchMapNumbers(map, &object, 1, two, 1, &value, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(value, -5);
}

TEST(DispatchMap, AResultReplacesWhatTheCallersVariantHeld) {
    NumberObject object;
    const DispatchMap& map = NumberObject::Map();
    // Arguments already of the parameter types are read where they are;
    // the result then overwrites every field, as a fresh VARIANT would.
    VARIANT result = VARIANT::FromBSTR("left over");
    // Leaves old contents in a second field too. The sum 4 + 5 = 9 must arrive in lVal, while this
    // 9 in dblVal must be gone.
    result.dblVal = 9;
    const VARIANT args[2] = {VARIANT::FromI4(4), VARIANT::FromI4(5)};
    DISPPARAMS params{args, 2};
    ASSERT_EQ(InvokeDispatchMap(map, &object, 1, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 9);
    EXPECT_EQ(result.dblVal, 0.0);
    EXPECT_TRUE(result.bstrVal.empty());
    const VARIANT text[1] = {VARIANT::FromBSTR("four")};
    DISPPARAMS textParams{text, 1};
    ASSERT_EQ(InvokeDispatchMap(map, &object, 3, &textParams, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.lVal, 4);
    // Without a result VARIANT the call still runs.
    EXPECT_EQ(InvokeDispatchMap(map, &object, 1, &params, nullptr, nullptr, nullptr), S_OK);
}

// A method whose count is limited, and one that runs out of memory.
class LimitedObject : public CCmdTarget {
  public:
    // Holds the sum of the counts that got through, not the number of calls, so a refused call
    // that ran anyway would change it.
    int calls = 0;
    int fill(const char*, int count) { return calls += count; }
    int grow(int) { throw std::bad_alloc(); }

    static const DispatchMap& Map() {
        // The limit's first number is the parameter's index from zero: 1 means count, the second
        // parameter, which may be at most 1000.
        static const DispatchMap map = {
            WithMaximum(DispFunction(1, "fill", &LimitedObject::fill), 1, 1000),
            DispFunction(2, "grow", &LimitedObject::grow)};
        return map;
    }
};

TEST(DispatchMap, AnArgumentAboveItsMaximumIsRefusedBeforeTheCall) {
    LimitedObject object;
    const DispatchMap& map = LimitedObject::Map();
    // The limit applies to the converted value, so 1000.4 becomes 1000 and passes. There is no
    // lower limit, so -5 passes too.
    struct Case {
        VARIANT count;
        HRESULT hr;
    };
    // Of the parameter's type (read where it is) and converted alike.
    const Case cases[] = {
        {VARIANT::FromI4(1000), S_OK},         {VARIANT::FromR8(1000.4), S_OK},
        {VARIANT::FromI4(-5), S_OK},           {VARIANT::FromI4(1001), E_INVALIDARG},
        {VARIANT::FromR8(1001), E_INVALIDARG}, {VARIANT::FromI4(2147483647), E_INVALIDARG}};
    for (const Case& c : cases) {
        const VARIANT args[2] = {VARIANT::FromBSTR("x"), c.count};
        // Arguments stand in declared order, the text first and the count second. A refusal
        // therefore reports index 1 in argErr, while its text counts from one and says "argument
        // 2".
        DISPPARAMS params{args, 2};
        EXCEPINFO excep;
        UINT argErr = 9;
        VARIANT result;
        ASSERT_EQ(InvokeDispatchMap(map, &object, 1, &params, &result, &excep, &argErr), c.hr);
        if (c.hr == S_OK) continue;
        EXPECT_EQ(argErr, 1u);
        EXPECT_EQ(excep.scode, E_INVALIDARG);
        EXPECT_EQ(excep.description, "fill: argument 2 must be at most 1000");
    }
    // The three accepted calls add up to 1995; the 1000.4 went in as 1000.
    EXPECT_EQ(object.calls, 1000 + 1000 - 5);
    // A limited method is called by VARIANTs only, which describe a refusal.
    EXPECT_EQ(DispatchMapHasNumberCall(map, 1), DISP_E_MEMBERNOTFOUND);
}

TEST(DispatchMap, AMemberOutOfMemoryIsAnErrorNotACrash) {
    LimitedObject object;
    const DispatchMap& map = LimitedObject::Map();
    const VARIANT args[1] = {VARIANT::FromI4(1)};
    DISPPARAMS params{args, 1};
    EXCEPINFO excep;
    VARIANT result;
    // The bad_alloc thrown by the method is caught on the way out and turned into a result code,
    // with the method's name in the description.
    EXPECT_EQ(InvokeDispatchMap(map, &object, 2, &params, &result, &excep, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(excep.description, "grow: out of memory");
    const double one = 1;
    double value = 0;
    // This way has no EXCEPINFO, so the result code alone tells of the failure.
    EXPECT_EQ(InvokeDispatchMapNumbers(map, &object, 2, &one, 1, &value, nullptr), E_OUTOFMEMORY);
}

class Dispatching : public TempRegistry {
  protected:
    // The base is set up before the object is made and taken down after it is released, so the
    // object's whole life lies within the base's.
    void SetUp() override {
        TempRegistry::SetUp();
        object_ = new TestObject;
    }
    void TearDown() override {
        object_->Release();
        TempRegistry::TearDown();
    }
    HRESULT Call(const char* name, std::vector<VARIANT> args, VARIANT* result) {
        // Both are reset before each call so that a check can't pass on what an earlier call left.
        // No method here has an argument 99.
        excep_ = EXCEPINFO{};
        argErr_ = 99;
        return InvokeByName(object_, name, args, result, &excep_, &argErr_);
    }
    TestObject* object_;
    EXCEPINFO excep_;
    UINT argErr_ = 99;
};

TEST_F(Dispatching, CallsWithConvertedArguments) {
    VARIANT result;
    ASSERT_EQ(
        Call("join", {VARIANT::FromBSTR("ab"), VARIANT::FromR8(2.5), VARIANT::FromI4(3)}, &result),
        S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(result.bstrVal, "abab:3.000000");  // 2.5 rounds to 2
    // The capital letter is no obstacle to the lookup, and the integer 21 is converted for the
    // double parameter.
    ASSERT_EQ(Call("Twice", {VARIANT::FromI4(21)}, &result), S_OK);
    EXPECT_EQ(result.dblVal, 42.0);
}

TEST_F(Dispatching, WrongCountTypeOrRangeIsAnErrorWithADescription) {
    // The same VARIANT goes through each failing call by name, and its -7 is checked after them.
    VARIANT result = VARIANT::FromI4(-7);
    EXPECT_EQ(Call("join", {VARIANT::FromBSTR("x")}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(excep_.description, "join takes 3 arguments, not 1");
    // A text is not parsed as a number, even when it reads "2"; nor, in the next call, is a number
    // turned into a text.
    EXPECT_EQ(
        Call("join", {VARIANT::FromBSTR("x"), VARIANT::FromBSTR("2"), VARIANT::FromR8(1)}, &result),
        DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr_, 1u);
    EXPECT_EQ(excep_.description, "join: argument 2 (count) must be a number, not BSTR");
    EXPECT_EQ(Call("join", {VARIANT::FromR8(1), VARIANT::FromI4(2), VARIANT::FromR8(1)}, &result),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr_, 0u);
    // 1e12 is a number, but beyond 2147483647, so the error is an overflow and not a wrong type.
    EXPECT_EQ(
        Call("join", {VARIANT::FromBSTR("x"), VARIANT::FromR8(1e12), VARIANT::FromR8(1)}, &result),
        DISP_E_OVERFLOW);
    EXPECT_EQ(excep_.description,
              "join: argument 2 (count) is out of the range of a 32-bit integer");
    EXPECT_EQ(Call("nosuch", {}, &result), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(result.lVal, -7);  // no result on failure
    DISPPARAMS none{};
    EXPECT_EQ(object_->Invoke(99, &none, &result, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    // Claims one argument, the right count for method 2, but has no array behind it. Both this and
    // a null DISPPARAMS are reported as a wrong count.
    DISPPARAMS missing{nullptr, 1};
    EXPECT_EQ(object_->Invoke(2, &missing, &result, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object_->Invoke(2, nullptr, &result, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
}

TEST_F(Dispatching, CreatedByProgIDOnlyWhileRegistered) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(kTestProgID, &clsid), CO_E_CLASSSTRING);
    IDispatch* created = nullptr;
    // The factory already exists in the process at this point, yet creation fails until the class
    // is in the registry.
    EXPECT_EQ(CoCreateInstance(kTestClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&created)),
              REGDB_E_CLASSNOTREG);
    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(TRUE));
    ASSERT_EQ(CLSIDFromProgID(kTestProgID, &clsid), S_OK);
    EXPECT_EQ(clsid, kTestClsid);
    // Includes the fixture's object, so the checks below look for one more and then for the same
    // number again.
    int before = g_liveObjects;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    EXPECT_EQ(g_liveObjects, before + 1);
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);  // objects are alive
    VARIANT result;
    EXPECT_EQ(InvokeByName(created, "twice", {VARIANT::FromR8(1.5)}, &result), S_OK);
    EXPECT_EQ(result.dblVal, 3.0);
    void* other = nullptr;
    EXPECT_EQ(created->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    created->Release();
    EXPECT_EQ(g_liveObjects, before);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        AfxDllGetClassObject(kTestClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    // A non-null outer object asks for aggregation, which the factory refuses. The factory's own
    // pointer is simply one at hand.
    IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
    EXPECT_EQ(factory->CreateInstance(outer, IID_IDispatch, &other), CLASS_E_NOAGGREGATION);
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);  // locked (besides the fixture's object)
    factory->LockServer(FALSE);

    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(FALSE));
    EXPECT_EQ(CLSIDFromProgID(kTestProgID, &clsid), CO_E_CLASSSTRING);
    // The interface id serves here as a class id that no factory has.
    EXPECT_EQ(AfxDllGetClassObject(kTestIid, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(Dispatching, TypeLibraryLoadsOnlyWhileRegistered) {
    // Makes the description available to the module but does not register it, so the first load
    // still fails.
    RegisterTypeLibResource(nullptr, &kTestLib);
    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadRegTypeLib(kTestLibid, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    ASSERT_TRUE(AfxOleRegisterTypeLib(nullptr, kTestLibid));
    ASSERT_EQ(LoadRegTypeLib(kTestLibid, 1, 0, 0, &lib), S_OK);
    // Loading hands out the very object that was given above, not a copy.
    EXPECT_EQ(lib, &kTestLib);
    // A different major version is not found, although 1.0 of the same library is registered.
    EXPECT_EQ(LoadRegTypeLib(kTestLibid, 2, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    RegistryFile r;
    r.Load();
    EXPECT_EQ(r.GetValue(InterfaceRegistryKey(kTestIid)), "_DTest");
    ASSERT_TRUE(AfxOleUnregisterTypeLib(kTestLibid, 1, 0));
    // Read again so that the checks see the registry after the removal. Unregistering the library
    // must also take away the key of its interface.
    r.Load();
    EXPECT_FALSE(r.KeyExists(TypeLibRegistryKey(kTestLibid)));
    EXPECT_FALSE(r.KeyExists(InterfaceRegistryKey(kTestIid)));
    EXPECT_EQ(LoadRegTypeLib(kTestLibid, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    EXPECT_FALSE(AfxOleRegisterTypeLib(nullptr, kTestIid));  // no such resource
}

}  // namespace
