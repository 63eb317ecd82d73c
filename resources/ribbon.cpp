// Ribbon resource 307: the application button, the look menu beside the tabs and the five
// categories with their panels and elements, in the order they are shown. Each element names
// its picture; TRUE marks a panel's main commands, shown large.

#include "resources/ribbon.h"

#include "platform/platform.h"
#include "resources/resource.h"

// The rows form a flat list read in order: a Category row opens a tab, each Panel row opens a
// group within the latest tab, and the elements after it belong to that panel until the next Panel
// or Category; SubItem rows follow the element they list under, as the ten look choices follow the
// TabElement and the two dictionary choices follow their button. The second field is a command id
// written as a number, 0 for the grouping rows and the label. Rows may share a picture, as all
// eight category buttons share IDI_RIBBON_TAG.
void RegisterProgramRibbon()
{
    using R = AfxRibbonRow;
    // clang-format off
    AfxRegisterRibbonResource(IDR_RIBBON, {
        {R::MainButton, 0, "QuillmereReader", IDI_MAINFRAME},
        {R::TabElement, 0, "换肤中心", IDI_RIBBON_LOOKS},
        {R::SubItem, 210, "Gray"},
        {R::SubItem, 205, "Windows 2000"},
        {R::SubItem, 207, "Windows XP"},
        {R::SubItem, 219, "Windows 7(&D)"},
        {R::SubItem, 206, "OfficeXP"},
        {R::SubItem, 208, "Office 2003"},
        {R::SubItem, 215, "Office 2007 (蓝色样式)(&B)"},
        {R::SubItem, 216, "Office 2007 (黑色样式)(&L)"},
        {R::SubItem, 217, "Office 2007 (银色样式)(&S)"},
        {R::SubItem, 218, "Office 2007 (水绿色样式)"},

        {R::Category, 0, "主页"},
        {R::Panel, 0, "窗口"},
        {R::Button, 32899, "播放列表", IDI_STATUS_FOLDER, TRUE},
        {R::Button, 32814, "播放器", IDI_STATUS_PLAYER, TRUE},
        {R::Panel, 0, "常用功能"},
        {R::Button, 32968, "跳过空白", IDI_RIBBON_SKIP, TRUE},
        {R::Button, 32969, "词典窗口", IDI_RIBBON_BOOK, TRUE},
        {R::SubItem, 33343, "使用本地词典"},
        {R::SubItem, 33344, "使用网络词典"},
        {R::Button, 32909, "启用点读", IDI_RIBBON_SPEAK, TRUE},
        {R::SubItem, 33348, "点读后暂停"},
        {R::SubItem, 33349, "点读后继续播放"},
        {R::Button, 33122, "鼠标取词", IDI_RIBBON_POINTER, TRUE},
        {R::Panel, 0, "字幕微调"},
        {R::Button, 33151, "快进200毫秒", IDI_RIBBON_FORWARD},
        {R::Button, 33152, "延迟200毫秒", IDI_RIBBON_BACKWARD},
        {R::Edit, 33337, "偏移量", IDI_RIBBON_CLOCK},
        {R::Button, 33271, "保存", IDI_RIBBON_SAVE},
        {R::Panel, 0, "显示模式"},
        {R::Button, 33133, "字幕模式", IDI_RIBBON_LINES, TRUE},
        {R::Button, 33134, "段落模式", IDI_RIBBON_LIST},
        {R::Button, 33256, "英汉对照", IDI_RIBBON_PAIR},
        {R::Button, 33136, "显示中文", IDI_RIBBON_PAIR},
        {R::Panel, 0, "文本格式"},
        {R::FontComboBox, 32797, ""},
        {R::ComboBox, 32798, ""},
        {R::Button, 32795, "粗体", IDI_RIBBON_BOLD},
        {R::Button, 32785, "斜体", IDI_RIBBON_ITALIC},
        {R::Button, 32786, "下划线", IDI_RIBBON_UNDERLINE},
        {R::ColorButton, 32787, "字体颜色", IDI_RIBBON_FONTCOLOR},
        {R::ColorButton, 32788, "背景颜色", IDI_RIBBON_FILLCOLOR},
        {R::Button, 32792, "增加", IDI_RIBBON_GROW},
        {R::Button, 32791, "减少", IDI_RIBBON_SHRINK},

        {R::Category, 0, "播放列表"},
        {R::Panel, 0, "播放列表"},
        {R::Button, 33259, "英文", IDI_RIBBON_LINES, TRUE},
        {R::Button, 33260, "中文", IDI_RIBBON_PAIR},
        {R::Button, 33261, "简介", IDI_RIBBON_BOOK},
        {R::Panel, 0, "有无视频筛选"},
        {R::Button, 33066, "已下载", IDI_STATUS_DOWNLOAD, TRUE},
        {R::Button, 33064, "未下载", IDI_RIBBON_CLOUD, TRUE},
        {R::Panel, 0, "QOR演讲类别"},
        {R::Button, 33033, "全部", IDI_RIBBON_TAG, TRUE},
        {R::Button, 33034, "技术", IDI_RIBBON_TAG},
        {R::Button, 33035, "娱乐", IDI_RIBBON_TAG},
        {R::Button, 33036, "设计", IDI_RIBBON_TAG},
        {R::Button, 33037, "科学", IDI_RIBBON_TAG},
        {R::Button, 33038, "商业", IDI_RIBBON_TAG},
        {R::Button, 33039, "全球问题", IDI_RIBBON_TAG},
        {R::Button, 33040, "其他", IDI_RIBBON_TAG},
        {R::Panel, 0, "排序"},
        {R::Button, 33042, "ID", IDI_RIBBON_SORT},
        {R::Button, 33046, "演讲长度", IDI_RIBBON_CLOCK},
        {R::Panel, 0, "检索"},
        {R::Button, 33067, "检索", IDI_RIBBON_FIND, TRUE},

        {R::Category, 0, "词汇管理"},
        {R::Panel, 0, "单词列表"},
        {R::Button, 33176, "本课单词", IDI_RIBBON_BOOK, TRUE},
        {R::Panel, 0, "词汇练习"},
        {R::Button, 33185, "生成习题", IDI_RIBBON_LIST, TRUE},
        {R::Button, 33187, "做题成绩", IDI_RIBBON_SORT, TRUE},

        {R::Category, 0, "口语练习"},
        {R::Panel, 0, "口语练习"},
        {R::Label, 0, "跟读练习", IDI_RIBBON_MIC, TRUE},

        {R::Category, 0, "配置"},
        {R::Panel, 0, "软件"},
        {R::Button, 33157, "更新软件", IDI_STATUS_RESET, TRUE},
    });
    // clang-format on
}
