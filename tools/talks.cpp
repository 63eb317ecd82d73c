/*
 * Holds the built-in demonstration talks. DemoTalks returns eight catalogue records with ids 1 to
 * 8 in that order. Five of them carry English and Chinese sentences and a TalkFiles value that
 * picks the files made for them. The other three carry no sentences, only a catalogue row with a
 * word count and a duration given directly. DemoFamousIds lists which talks are famous, and Lines
 * turns text pairs into Sentences with both times at zero.
 */
#include "tools/talks.h"

namespace sampledata {

namespace {

// Each pair is English then Chinese; an empty Chinese text stands for a sentence without a
// translation.
std::vector<Sentence> Lines(std::initializer_list<std::pair<const char *, const char *>> lines)
{
    std::vector<Sentence> sentences;
    for (const auto &[eng, chn] : lines)
        sentences.push_back({0, 0, eng, chn});
    return sentences;
}

} // namespace

std::vector<DemoTalk> DemoTalks()
{
    std::vector<DemoTalk> talks;

    // The first talk, in category 4 with a video. One sentence has an empty Chinese text, and the
    // English contains an apostrophe in "didn't".
    DemoTalk walking;
    // Designated initializers must follow the declaration order of TalkRecord's fields, or the
    // code will not compile. Fields left out keep their defaults, so word count and duration stay
    // at zero and empty for the talks that have sentences.
    walking.record = {
        .nId = 1,
        .nCategoryId = 4,
        .strTitle = "The Quiet Power of Walking",
        .strChnTitle = "散步的安静力量",
        .strSpeaker = "Mara Ellison",
        .strChnSpeaker = "玛拉·埃里森",
        .strVedioName = "TheQuietPowerOfWalking.mp4",
        .strTalkInfo =
            "Why a daily walk helps us think, remember and rest, and how to make it a habit.\n"
            "为什么每天散步能帮助我们思考、记忆和休息，以及怎样把它变成习惯。",
        .strSpeakerInfo = "Mara Ellison studies how the body and the mind work together.\n"
                          "玛拉·埃里森研究身体和大脑如何协同工作。",
    };
    // A video talk; its media name ends in .mp4.
    walking.files = TalkFiles::Video;
    walking.sentences = Lines({
        {"I want to talk to you about something very simple.", "我想和大家谈一件非常简单的事情。"},
        {"It is walking.", "那就是散步。"},
        {"Most of us walk every day without thinking about it.",
         "我们大多数人每天都在走路，却从不去想它。"},
        {"But a slow walk does more for the mind than we expect.",
         "但是慢慢地散步对大脑的帮助比我们想象的更多。"},
        {"When we walk, the heart moves more blood to the brain.",
         "我们走路时，心脏会把更多的血液送到大脑。"},
        {"Ideas that were stuck begin to move again.", "卡住的想法又开始流动起来。"},
        {"Many writers went for long walks before they wrote.",
         "许多作家在写作之前都会长时间地散步。"},
        {"They didn't call it exercise.", "他们并不把它叫做锻炼。"},
        {"They called it thinking with their feet.", "他们把它叫做用脚思考。"},
        {"In one small study, people who walked gave more creative answers.",
         "在一项小研究中，散步的人给出了更有创意的答案。"},
        {"The effect lasted for a while after they sat down again.",
         "他们重新坐下之后，这种效果还持续了一段时间。"},
        {"Walking also helps us remember what we have learned.",
         "散步还能帮助我们记住学过的东西。"},
        {"So here is my suggestion.", ""},
        {"Take a short walk after you study.", "学习之后去散一会儿步。"},
        {"Leave your phone in your pocket and look around.", "把手机放在口袋里，看看周围。"},
        {"Notice the trees, the people and the sky.", "留意树木、行人和天空。"},
        {"Ten minutes is enough to start.", "开始的时候，十分钟就够了。"},
        {"Thank you.", "谢谢大家。"},
    });
    // The talks are pushed by copy in id order, and callers receive them in that order.
    talks.push_back(walking);

    // An audio-only talk in the same category as the first. Its media name ends in .mp3, to match
    // TalkFiles::Audio.
    DemoTalk forgetting;
    forgetting.record = {
        .nId = 2,
        .nCategoryId = 4,
        .strTitle = "Why We Forget Words",
        .strChnTitle = "我们为什么会忘记单词",
        .strSpeaker = "Tomas Reyes",
        .strChnSpeaker = "托马斯·雷耶斯",
        .strVedioName = "WhyWeForgetWords.mp3",
        .strTalkInfo = "Forgetting is part of learning: how spaced practice turns new words into "
                       "old friends.\n"
                       "遗忘是学习的一部分：间隔练习怎样让新单词变成老朋友。",
        .strSpeakerInfo = "Tomas Reyes teaches languages and writes about memory.\n"
                          "托马斯·雷耶斯教授语言，并撰写关于记忆的文章。",
    };
    forgetting.files = TalkFiles::Audio;
    // The sentence "That is why listening is such a good teacher." has no Chinese text, so the
    // writers take their no-translation branch for this talk too.
    forgetting.sentences = Lines({
        {"Have you ever learned a new word and lost it the next day?",
         "你有没有过学了一个新单词，第二天就忘了的经历？"},
        {"You are not alone.", "你并不孤单。"},
        {"Our memory is not a box where we keep things.", "我们的记忆不是一个存放东西的盒子。"},
        {"It is more like a path through a field.", "它更像是穿过田野的一条小路。"},
        {"The more often we walk the path, the clearer it becomes.",
         "我们走这条路的次数越多，它就变得越清楚。"},
        {"If nobody uses it, the grass grows back.", "如果没有人走，草又会长回来。"},
        {"Forgetting is not a mistake of the brain.", "遗忘并不是大脑的错误。"},
        {"It helps us keep what matters and drop what doesn't.",
         "它帮助我们留下重要的东西，丢掉不重要的东西。"},
        {"So how do we tell the brain that a word matters?",
         "那么我们怎样告诉大脑一个单词很重要呢？"},
        {"We meet it again, just before we forget it.", "在快要忘记它的时候，再见它一次。"},
        {"Review a new word after one day, then after three days, then after a week.",
         "学了新单词，一天后复习，三天后再复习，然后一周后再复习。"},
        {"Each time, the path gets a little deeper.", "每复习一次，这条路就更深一点。"},
        {"It also helps to hear the word in a real sentence.",
         "在真实的句子里听到这个单词也很有帮助。"},
        {"Stories and talks give words a place to live.", "故事和演讲给单词一个安身的地方。"},
        {"That is why listening is such a good teacher.", ""},
        {"Forget a little, review a little, and keep going.", "忘一点，复习一点，然后坚持下去。"},
        {"Thank you for listening.", "谢谢收听。"},
    });
    talks.push_back(forgetting);

    // A video talk in category 5, marked Video480p. Its media name still ends in .mp4.
    DemoTalk bread;
    bread.record = {
        .nId = 3,
        .nCategoryId = 5,
        .strTitle = "Bread, Patience and Small Experiments",
        .strChnTitle = "面包、耐心和小实验",
        .strSpeaker = "Lena Okafor",
        .strChnSpeaker = "莉娜·奥卡福",
        .strVedioName = "BreadAndSmallExperiments.mp4",
        .strTalkInfo = "A baker explains how one small change at a time built her business.\n"
                       "一位面包师讲述她如何一次做一个小改变，建立起自己的事业。",
        .strSpeakerInfo = "Lena Okafor runs a small bakery and teaches baking to beginners.\n"
                          "莉娜·奥卡福经营一家小面包店，并教初学者烘焙。",
    };
    // Only the TalkFiles value tells this talk apart from the first.
    bread.files = TalkFiles::Video480p;
    bread.sentences = Lines({
        {"Ten years ago I opened a bakery with one oven and no plan.",
         "十年前，我开了一家面包店，只有一个烤箱，没有任何计划。"},
        {"The first loaves were terrible.", "最初烤出的面包糟糕透了。"},
        {"They were flat, heavy and a little burned.", "它们又扁又重，还有点烤焦了。"},
        {"I wanted to change everything at once.", "我想一下子改变所有的东西。"},
        {"An old baker told me to change only one thing each day.",
         "一位老面包师告诉我，每天只改变一件事。"},
        {"One day I changed the water.", "有一天我换了水。"},
        {"The next day I let the dough rest longer.", "第二天我让面团多醒了一会儿。"},
        {"I wrote every result in a notebook.", "我把每一个结果都记在笔记本上。"},
        {"After a month, the bread was good.", "一个月以后，面包变好了。"},
        {"After a year, people were waiting at the door in the morning.",
         "一年以后，早上人们就在门口排队了。"},
        {"The same idea worked for the business.", "同样的办法也适用于经营。"},
        {"We tried one new price, one new shelf, one new opening hour.",
         "我们试一个新价格，一个新货架，一个新的营业时间。"},
        {"Small experiments are cheap, and they teach you quickly.",
         "小实验成本低，而且能很快教会你东西。"},
        {"Big changes are exciting, but they hide what really helped.",
         "大的改变令人兴奋，但会掩盖真正起作用的东西。"},
        {"So be patient, write things down, and change one thing at a time.",
         "所以要有耐心，把事情记下来，一次只改变一件事。"},
        {"Thank you.", "谢谢。"},
    });
    talks.push_back(bread);

    // A talk in category 3 with nine sentences, marked ScriptOnly, so no speech or media is asked
    // for even though its media name is set.
    DemoTalk maps;
    maps.record = {
        .nId = 4,
        .nCategoryId = 3,
        .strTitle = "Reading Maps by Starlight",
        .strChnTitle = "借着星光读地图",
        .strSpeaker = "Ines Varga",
        .strChnSpeaker = "伊内丝·瓦尔加",
        .strVedioName = "ReadingMapsByStarlight.mp4",
        .strTalkInfo = "How old sailors found their way, and what map makers can learn from them.\n"
                       "古代水手怎样找到方向，以及地图设计者能从中学到什么。",
        .strSpeakerInfo = "Ines Varga designs maps for hikers.\n伊内丝·瓦尔加为徒步者设计地图。",
    };
    maps.files = TalkFiles::ScriptOnly;
    maps.sentences = Lines({
        {"Before phones, sailors read the sky like a map.",
         "在有手机之前，水手们像读地图一样读天空。"},
        {"One bright star always showed them the north.", "一颗明亮的星星总是为他们指明北方。"},
        {"A good map works the same way.", "一张好地图也是这样。"},
        {"It shows one clear point you can always find.", "它会标出一个你随时都能找到的清楚的点。"},
        {"Everything else is placed around that point.", "其他一切都围绕这个点来安排。"},
        {"When I design a map, I start with that star.", "我设计地图时，就从那颗星开始。"},
        {"Then I remove everything the walker doesn't need.", "然后去掉步行者不需要的一切。"},
        {"Look at it once, and you can find out where you are.",
         "看一眼，你就能弄清楚自己在哪里。"},
        {"A map is a promise that you won't get lost.", "一张地图就是一个你不会迷路的承诺。"},
    });
    talks.push_back(maps);

    // A short five-sentence talk marked MediaOnly. Category 99 lies outside the 1 to 6 used by
    // every other talk.
    DemoTalk rain;
    rain.record = {
        .nId = 5,
        .nCategoryId = 99,
        .strTitle = "A Minute About Rain",
        .strChnTitle = "关于雨的一分钟",
        .strSpeaker = "Owen Pike",
        .strChnSpeaker = "欧文·派克",
        .strVedioName = "AMinuteAboutRain.mp4",
        .strTalkInfo = "A very short talk about the sound of rain.\n一个关于雨声的非常短的演讲。",
        .strSpeakerInfo = "Owen Pike records the sounds of cities.\n欧文·派克录制城市的声音。",
    };
    rain.files = TalkFiles::MediaOnly;
    rain.sentences = Lines({
        {"Listen to the rain for a minute.", "听一分钟的雨声吧。"},
        {"Every roof and every leaf has its own sound.", "每一片屋顶、每一片叶子都有自己的声音。"},
        {"The city becomes a quiet orchestra.", "城市变成了一支安静的乐队。"},
        {"Close your eyes and count the notes.", "闭上眼睛，数一数这些音符。"},
        {"Thank you.", "谢谢。"},
    });
    talks.push_back(rain);

    // The first of three catalogue-only talks: no sentences and no files value set here, with the
    // word count and the "mm:ss" duration written by hand instead.
    DemoTalk machines;
    machines.record = {
        .nId = 6,
        .nCategoryId = 1,
        .nWordCount = 2150,
        .strDuration = "14:20",
        .strTitle = "Teaching Machines to Listen",
        .strChnTitle = "教机器学会倾听",
        .strSpeaker = "Priya Nandakumar",
        .strChnSpeaker = "普丽娅·南达库马尔",
        .strVedioName = "TeachingMachinesToListen.mp4",
        .strTalkInfo = "What it takes for a computer to understand a spoken sentence.\n"
                       "让计算机听懂一句话需要些什么。",
        .strSpeakerInfo =
            "Priya Nandakumar builds speech software.\n普丽娅·南达库马尔开发语音软件。",
    };
    talks.push_back(machines);

    // A catalogue-only talk whose speaker name and summary both contain an apostrophe, so these
    // catalogue texts hold "'".
    DemoTalk comedy;
    comedy.record = {
        .nId = 7,
        .nCategoryId = 2,
        .nWordCount = 1680,
        .strDuration = "11:05",
        .strTitle = "The Comedy of Small Mistakes",
        .strChnTitle = "小错误的喜剧",
        .strSpeaker = "Sam O'Reilly",
        .strChnSpeaker = "萨姆·奥赖利",
        .strVedioName = "TheComedyOfSmallMistakes.mp4",
        .strTalkInfo = "A comedian on why the mistakes we're afraid of make the best stories.\n"
                       "一位喜剧演员谈为什么我们害怕的错误会成为最好的故事。",
        .strSpeakerInfo = "Sam O'Reilly performs stand-up comedy in three languages.\n"
                          "萨姆·奥赖利用三种语言表演单口喜剧。",
    };
    talks.push_back(comedy);

    // The last catalogue-only talk, in category 6.
    DemoTalk water;
    water.record = {
        .nId = 8,
        .nCategoryId = 6,
        .nWordCount = 1920,
        .strDuration = "13:40",
        .strTitle = "Water for Every Village",
        .strChnTitle = "让每个村庄都有水",
        .strSpeaker = "Amara Diallo",
        .strChnSpeaker = "阿玛拉·迪亚洛",
        .strVedioName = "WaterForEveryVillage.mp4",
        .strTalkInfo = "Simple pumps, local repair teams and the long road to clean water.\n"
                       "简单的水泵、本地维修队和通往清洁水源的漫长道路。",
        .strSpeakerInfo = "Amara Diallo is an engineer who works with rural communities.\n"
                          "阿玛拉·迪亚洛是一名与农村社区合作的工程师。",
    };
    talks.push_back(water);

    return talks;
}

// Ids 1 and 3, both video talks with sentences. Each must match an nId returned by DemoTalks.
std::vector<int> DemoFamousIds()
{
    return {1, 3};
}

} // namespace sampledata
