// The host-bridge text conversions of GameUtils against a real Java VM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "engine/jni_embedded_jvm.h"

namespace {

using GameUtilsJniTest = jvm_test::EmbeddedJvmTest;

TEST_F(GameUtilsJniTest, TextsRoundTripThroughJavaStrings) {
    JNIEnv* env = eng::JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    // The card sign U+1F0A1 takes four bytes in UTF-8 but a surrogate pair in Java. JNI's modified
    // UTF-8 writes such characters differently, so passing the bytes straight through would break
    // this text.
    for (const std::string text :
         {"", "Ti\xe1\xba\xbfn l\xc3\xaan", "\xf0\x9f\x82\xa1 ace", "a\"b"}) {
        jstring java = GameUtils::string2jString(env, text);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(GameUtils::jString2String(env, java), text);
        // The test does not return to Java between rounds, so local references would pile up
        // unless released here.
        env->DeleteLocalRef(java);
    }
    // A null Java string reads as an empty text.
    EXPECT_EQ(GameUtils::jString2String(env, nullptr), "");
}

TEST_F(GameUtilsJniTest, StringArraysConvertBothWaysInOrder) {
    JNIEnv* env = eng::JniHelper::getEnv();
    // The empty text in the middle must stay an element, or the order and the length of 3 would
    // change.
    const std::vector<std::string> texts{"one", "", "ba \xc3\xa9"};
    jobjectArray array = GameUtils::jStringVector2StringArray(env, texts);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(env->GetArrayLength(array), 3);
    jclass stringClass = env->FindClass("java/lang/String");
    jobject first = env->GetObjectArrayElement(array, 0);
    EXPECT_TRUE(env->IsInstanceOf(first, stringClass));
    env->DeleteLocalRef(first);
    env->DeleteLocalRef(stringClass);

    EXPECT_EQ(GameUtils::jStringArray2StringVector(env, array), texts);
    const std::list<std::string> list = GameUtils::jStringArray2StringList(env, array);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), texts);
    env->DeleteLocalRef(array);

    // No texts give an array of length 0 and not null. In the other direction, a null array gives
    // an empty vector.
    jobjectArray empty = GameUtils::jStringVector2StringArray(env, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(env->GetArrayLength(empty), 0);
    env->DeleteLocalRef(empty);
    EXPECT_TRUE(GameUtils::jStringArray2StringVector(env, nullptr).empty());
}

}  // namespace
